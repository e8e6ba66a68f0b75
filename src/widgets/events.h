// Named events: a widget declares its names, its owner connects one handler per name,
// and firing calls that handler at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

using EventHandler = void (*)(void* receiver, std::int32_t argument);

class EventTable {
  public:
    // Adds name with no connection; a name already declared loses its connection.
    void DeclareEvent(std::string_view name);
    // Connects a declared name, replacing an earlier connection; an undeclared name
    // changes nothing.
    void ConnectEvent(std::string_view name, void* receiver, EventHandler handler);
    // Calls the handler of a declared, connected name; otherwise nothing.
    void FireEvent(std::string_view name, std::int32_t argument);

  private:
    struct Connection {
        void* receiver = nullptr;
        EventHandler handler = nullptr;
    };
    std::map<std::string, Connection, std::less<>> connections_;  // looked up without a copy
};
