/*
 * Keeps a map from event names to one connection each and calls the connected handler
 * synchronously, inside FireEvent.
 */
#include "widgets/events.h"

void EventTable::DeclareEvent(std::string_view name) {
    connections_.insert_or_assign(std::string(name), Connection{});
}

void EventTable::ConnectEvent(std::string_view name, void* receiver, EventHandler handler) {
    auto found = connections_.find(name);
    if (found != connections_.end()) {
        found->second = Connection{receiver, handler};
    }
}

void EventTable::FireEvent(std::string_view name, std::int32_t argument) {
    auto found = connections_.find(name);
    // Both tests are needed: a name can be undeclared, or declared with the null handler it has
    // until ConnectEvent.
    if (found != connections_.end() && found->second.handler != nullptr) {
        // Copied first: the handler may declare or connect names of this table.
        Connection connection = found->second;
        connection.handler(connection.receiver, argument);
    }
}
