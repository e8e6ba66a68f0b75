// Named events: a widget declares its names, its owner connects one handler per name,
// and firing calls that handler at once.
#pragma once

#include <cstdint>
#include <map>
#include <string>

using EventHandler = void (*)(void* receiver, std::int32_t argument);

class EventTable {
  public:
    // Adds name with no connection; a name already declared loses its connection.
    void DeclareEvent(std::string name);
    // Connects a declared name, replacing an earlier connection; an undeclared name
    // changes nothing.
    void ConnectEvent(std::string name, void* receiver, EventHandler handler);
    // Calls the handler of a declared, connected name; otherwise nothing.
    void FireEvent(std::string name, std::int32_t argument);

  private:
    struct Connection {
        void* receiver = nullptr;
        EventHandler handler = nullptr;
    };
    std::map<std::string, Connection> connections_;
};
