#pragma once

#include <QString>
#include <QThread>

namespace quellix {

// A worker thread that lasts as long as the application: started at the first call for its name, and
// quit and waited for when the application goes, after the work it was given (its objects' last
// events, deleteLater among them). Null when there is no application, whose event loop it would need.
QThread* LastingThread(const QString& name, QThread::Priority priority = QThread::InheritPriority);

}  // namespace quellix
