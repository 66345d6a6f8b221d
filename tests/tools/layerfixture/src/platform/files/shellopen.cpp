#include <QProcess>
#include <QString>
