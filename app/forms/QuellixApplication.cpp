// The application object and the guard of the program's body, both of which show an escaped exception.
#include "app/forms/QuellixApplication.h"

#include "platform/forms/Interaction.h"

#include <exception>

namespace quellix {

namespace {

const char* const kUnknownException = "An unknown error occurred.";

}  // namespace

QuellixApplication::QuellixApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuellixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        UiInteraction().ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        UiInteraction().ShowException(kUnknownException);
    }
    return false;
}

int RunGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        UiInteraction().ShowException(QString::fromUtf8(error.what()));
    } catch (...) {
        UiInteraction().ShowException(kUnknownException);
    }
    return 0;
}

}  // namespace quellix
