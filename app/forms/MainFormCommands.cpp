// The small commands of the main window's File, Window and Help menus.
#include "app/forms/MainForm.h"

#include "app/SupportLinks.h"
#include "app/forms/AboutForm.h"
#include "modelwindow/forms/DataForm.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/PrintFile.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QUrl>

#include <stdexcept>

namespace quellix {

void TMainForm::PrintMenuItemClick() {
    QPrinter& printer = Printer();
    // The diagram of the active model is printed: a print to a file is offered the model's title.
    if (TDataForm* active = ActiveModelWindow()) {
        const QString title = QString::fromStdString(active->Model.GeneralData.Title);
        const QString proposed = ProposePrintFile(
            printer, title, ProposedDocumentFile(title, active->Model.ModelID, QStringLiteral(".pdf")),
            ProposedPrintFile);
        if (!proposed.isEmpty()) ProposedPrintFile = proposed;
    }
    if (!UiInteraction().Print(printer)) return;
    TDataForm* model = ActiveModelWindow();
    if (!model) return;
    if (!PrintModel) throw std::logic_error("Printing the model diagram is not available.");
    PrintModel(*model, printer);
}

void TMainForm::PrintSetupMenuItemClick() {
    UiInteraction().PrintSetup(Printer());
}

void TMainForm::TileMenuItemClick() {
    ClientArea->tileSubWindows();
}

void TMainForm::CascadeMenuItemClick() {
    ClientArea->cascadeSubWindows();
}

// Lines the minimized child windows up along the bottom edge of the area, left to right.
void TMainForm::ArrangeAllMenuItemClick() {
    int left = 0;
    for (QMdiSubWindow* child : ClientArea->subWindowList()) {
        if (!child->isMinimized()) continue;
        child->move(left, ClientArea->viewport()->height() - child->height());
        left += child->width();
    }
}

// The Window menu lists the open child windows after its commands; choosing one activates it.
void TMainForm::UpdateWindowMenu() {
    QMenu* menu = Menus.WindowMenu;
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = actions.indexOf(Menus.WindowListSeparator) + 1; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QList<QMdiSubWindow*> children = ClientArea->subWindowList();
    Menus.WindowListSeparator->setVisible(!children.isEmpty());
    QMdiSubWindow* active = ActiveChild();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        // Digits 1 to 9 are the mnemonics; a typed title's '&' is shown as it is.
        QString title = child->windowTitle().replace('&', "&&");
        QAction* item = menu->addAction(QString(i < 9 ? "&%1 %2" : "%1 %2").arg(i + 1).arg(title));
        item->setCheckable(true);
        item->setChecked(child == active);
        connect(item, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(child)] {
            if (window) ClientArea->setActiveSubWindow(window);
        });
    }
}

void TMainForm::ContentsMenuItemClick() {
    UiInteraction().HelpContents(HelpFilePath);
}

void TMainForm::SearchForHelpMenuItemClick() {
    UiInteraction().HelpIndex(HelpFilePath);
}

void TMainForm::EmailTechnicalSupportMenuItemClick() {
    if (!UiInteraction().OpenUrl(QUrl(kTechnicalSupportMailUrl)))
        UiInteraction().Message("Error", "Cannot open default mail client.", MessageIcon::Error,
                                MessageButtons::Ok);
}

void TMainForm::VesksWebSiteMenuItemClick() {
    if (!UiInteraction().OpenUrl(QUrl(kWebSiteUrl)))
        UiInteraction().Message("Error", "Cannot open default browser.", MessageIcon::Error,
                                MessageButtons::Ok);
}

void TMainForm::AboutMenuItemClick() {
    TAboutForm about(this);
    UiInteraction().Exec(about);
}

}  // namespace quellix
