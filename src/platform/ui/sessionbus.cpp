#include "platform/ui/sessionbus.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QString>

SessionBusConnector::SessionBusConnector()
{
    // Only the desktop platforms have the bridge; offscreen and the like never use the bus.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("wayland")) return;
    thread_ = std::jthread([] { (void)QDBusConnection::sessionBus(); });
}

SessionBusConnector::~SessionBusConnector() = default;  // the thread is joined
