#include "app/forms/MainForm.h"
#include "app/forms/QuellixApplication.h"
#include "engine/forms/FortranConvForm.h"
#include "platform/forms/QtInteraction.h"

#include <clocale>

int main(int argc, char** argv) {
    quellix::QuellixApplication application(argc, argv);
    // Qt sets the user's locale when it starts; numbers are read and written in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    quellix::QtInteraction interaction;
    quellix::SetInteraction(&interaction);

    // The event loop ends when the main window closes (the "Run Model" window stays hidden).
    const int result = quellix::RunGuarded([] {
        quellix::TMainForm mainForm;
        quellix::MainForm = &mainForm;
        quellix::TFortranConvForm fortranConvForm;
        quellix::FortranConvForm = &fortranConvForm;
        mainForm.show();
        return quellix::QuellixApplication::exec();
    });

    quellix::SetInteraction(nullptr);
    return result;
}
