#pragma once

#include <thread>

// Connects to the desktop's session bus on a thread of its own while the windows are built. The
// toolkit's accessibility bridge connects to that bus at the first accessibility event, and a
// window with child widgets raises one before it is first mapped: connecting then would hold the
// window back by the bus's round trips, or by the start of dbus-launch when no bus is known. The
// bridge finds the connection made (or waits for the one under way). Make one just after the
// application object; it waits for its thread when it goes.
class SessionBusConnector {
public:
    SessionBusConnector();
    ~SessionBusConnector();
    SessionBusConnector(const SessionBusConnector&) = delete;
    SessionBusConnector& operator=(const SessionBusConnector&) = delete;

private:
    std::jthread thread_;
};
