#pragma once

#include <QApplication>

#include <functional>

namespace quellix {

// The application object. An exception that escapes an event handler is shown in the exception box of
// the interaction service, and the event loop goes on.
class QuellixApplication : public QApplication {
  public:
    QuellixApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs the program's body; an exception escaping it is shown in the exception box and the result is 0.
int RunGuarded(const std::function<int()>& body);

}  // namespace quellix
