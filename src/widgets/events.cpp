#include "widgets/events.h"

#include <utility>

void EventTable::DeclareEvent(std::string name) {
    connections_[std::move(name)] = Connection{};
}

void EventTable::ConnectEvent(std::string name, void* receiver, EventHandler handler) {
    auto found = connections_.find(name);
    if (found != connections_.end()) {
        found->second = Connection{receiver, handler};
    }
}

void EventTable::FireEvent(std::string name, std::int32_t argument) {
    auto found = connections_.find(name);
    if (found != connections_.end() && found->second.handler != nullptr) {
        // Copied first: the handler may declare or connect names of this table.
        Connection connection = found->second;
        connection.handler(connection.receiver, argument);
    }
}
