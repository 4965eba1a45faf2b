// The project dialogs: the chooser of Open and Export Project, Delete Project, Create New and Import Project.
#include "app/forms/ProjectForm.h"

#include "app/AutoBackup.h"

#include "platform/forms/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace quellix {

namespace fs = std::filesystem;

namespace {

// Height in pixels of every grid row, set as the default section size of the hidden vertical
// header.
constexpr int kRowHeight = 18;
// Help topic numbers passed to UiInteraction().Help by the Help buttons of Create New Project and
// Import Project.
constexpr int kNewProjectHelpTopic = 179;
constexpr int kImportProjectHelpTopic = 183;
// Characters of a path shown whole in the folder field of the project entry dialogs.
constexpr int kPathWidthChars = 64;

// Shows a path from its start: a long one then shows its root rather than only its tail.
void SetPathText(QLineEdit& edit, const QString& path) {
    // setText leaves the cursor at the end, which scrolls a long path to its tail, so the next
    // line moves it back to 0.
    edit.setText(path);
    edit.setCursorPosition(0);
}

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Tool button for the grid navigation row, with object name, text and tooltip always set.
QToolButton* NavigationButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// An empty hint leaves the button without a tooltip; the Help button of the project chooser passes
// "".
QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (hint[0] != '\0') button->setToolTip(hint);
    return button;
}

// One-button OK message box through the interaction service; the answer is ignored, and the icon
// defaults to Warning.
void Warn(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::Warning) {
    UiInteraction().Message(caption, text, icon, MessageButtons::Ok);
}

}  // namespace

// Only the title hint is given with CustomizeWindowHint, so the default system buttons are turned
// off. The grid stays empty until the first showEvent calls FillGrid.
TOpenProjectForm::TOpenProjectForm(const QString& caption, Database& master, fs::path masterFile,
                                   bool editDirectory, fs::path helpFile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Master(master),
      MasterFile(std::move(masterFile)),
      HelpFile(std::move(helpFile)) {
    setObjectName("OpenProjectForm");
    setWindowTitle(caption);

    // Starts with one row; FillGrid later sets the row count to the number of projects, or 1 when
    // there are none.
    ProjectList = new QTableWidget(1, 3, this);
    ProjectList->setObjectName("ProjectList");
    ProjectList->setToolTip("Select project from list");
    ProjectList->setColumnWidth(0, 53);
    ProjectList->setColumnWidth(1, 182);
    ProjectList->setColumnWidth(2, 243);
    ProjectList->verticalHeader()->hide();
    ProjectList->verticalHeader()->setDefaultSectionSize(kRowHeight);
    ProjectList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ProjectList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ProjectList->setSelectionMode(QAbstractItemView::SingleSelection);
    ProjectList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid background takes the palette's tooltip base colour instead of the normal base
    // colour.
    QPalette palette = ProjectList->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    ProjectList->setPalette(palette);
    ProjectList->setHorizontalHeaderLabels({"Project", "Project Name", "Directory"});

    StartBtn = NavigationButton(this, "StartBtn", "|<", "Move to first project");
    PrevBtn = NavigationButton(this, "PrevBtn", "<", "Move to previous project");
    NextBtn = NavigationButton(this, "NextBtn", ">", "Move to next project");
    EndBtn = NavigationButton(this, "EndBtn", ">|", "Move to last project");
    OKBtn = Button(this, "OKBtn", "OK", "Press to save changes and exit");
    OKBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn", "Cancel", "Press to exit without saving changes");
    BitBtn1 = Button(this, "BitBtn1", "Help", "");
    EditDirBtn = Button(this, "EditDirBtn", "Edit Directory",
                        "Change the directory for the currently selected project.");
    // Only Delete Project passes true here, so only it shows Edit Directory.
    EditDirBtn->setVisible(editDirectory);

    auto* navigation = new QHBoxLayout;
    for (QToolButton* button : {StartBtn, PrevBtn, NextBtn, EndBtn}) navigation->addWidget(button);
    navigation->addStretch(1);
    navigation->addWidget(EditDirBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {OKBtn, CancelBtn, BitBtn1}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(navigation);
    layout->addWidget(ProjectList, 1);
    layout->addLayout(buttons);
    resize(520, 320);

    connect(StartBtn, &QToolButton::clicked, this, [this] { SelectRow(0); });
    connect(PrevBtn, &QToolButton::clicked, this, [this] {
        // With no current row (-1) or on row 0, Previous does nothing.
        if (ProjectList->currentRow() > 0) SelectRow(ProjectList->currentRow() - 1);
    });
    connect(NextBtn, &QToolButton::clicked, this, [this] {
        // With no current row, -1 is below rowCount-1, so Next selects row 0.
        if (ProjectList->currentRow() < ProjectList->rowCount() - 1) SelectRow(ProjectList->currentRow() + 1);
    });
    connect(EndBtn, &QToolButton::clicked, this, [this] { SelectRow(ProjectList->rowCount() - 1); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // HelpTopic is read when clicked, not captured, so a subclass that sets it in its own
    // constructor (Delete sets 182) changes the topic shown.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { UiInteraction().Help(HelpFile, HelpTopic); });
    connect(EditDirBtn, &QPushButton::clicked, this, &TOpenProjectForm::EditDirBtnClick);
    connect(ProjectList, &QTableWidget::cellDoubleClicked, this, [this] {
        // OK is disabled when there is no master file or no project, so double-clicking the empty
        // placeholder row does not accept.
        if (AcceptOnDoubleClick && OKBtn->isEnabled()) accept();
    });
}

// Grid row r (from 0) shows ProjectRows[r]; the header is the grid's own.
void TOpenProjectForm::SelectRow(int row) {
    // Out-of-range rows are ignored, which also covers End on an empty grid. The current column is
    // kept; currentColumn() is -1 when nothing is current, so max turns it into 0.
    if (row < 0 || row >= ProjectList->rowCount()) return;
    const int column = std::max(0, ProjectList->currentColumn());
    ProjectList->setCurrentCell(row, column);
}

void TOpenProjectForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (Filled) return;
    Filled = true;
    FillGrid();
}

// Called from the first showEvent and again after Edit Directory. OK ends enabled only when the
// master file exists and holds at least one project.
void TOpenProjectForm::FillGrid() {
    std::error_code error;
    // The error_code overload does not throw; a failed query counts as a missing file. In that
    // case ProjectRows and the grid are left as they were.
    if (!fs::is_regular_file(MasterFile, error)) {
        Warn("Error - Database Does Not Exist", "Master Project database does not exist.",
             MessageIcon::Error);
        OKBtn->setEnabled(false);
        return;
    }
    ProjectRows = ReadProjects(Master);
    const int n = static_cast<int>(ProjectRows.size());
    // Without projects the grid shows one empty row.
    ProjectList->clearContents();
    // clearContents keeps the header labels. Row 0 gets empty items so that the placeholder row
    // exists as a cell that can be current. When there are projects, the loop below replaces those
    // items.
    ProjectList->setRowCount(std::max(n, 1));
    for (int column = 0; column < 3; ++column) ProjectList->setItem(0, column, new QTableWidgetItem);
    // The first row becomes current, so OK without any navigation takes the first project.
    ProjectList->setCurrentCell(0, 0);
    if (n == 0) {
        Warn("Warning", "There are no projects in the database.");
        OKBtn->setEnabled(false);
        return;
    }
    OKBtn->setEnabled(true);
    // Grid row i is filled from ProjectRows[i]; SelectedProject depends on this index match.
    for (int i = 0; i < n; ++i) {
        const SProjectList& row = ProjectRows[static_cast<std::size_t>(i)];
        ProjectList->setItem(i, 0, new QTableWidgetItem(Q(row.ProjectNumber)));
        ProjectList->setItem(i, 1, new QTableWidgetItem(Q(row.ProjectName)));
        ProjectList->setItem(i, 2, new QTableWidgetItem(Q(row.Directory)));
    }
}

// Maps the current grid row straight into ProjectRows. The placeholder row 0 with empty
// ProjectRows, or no current row (-1), both give nullopt.
std::optional<SProjectList> TOpenProjectForm::SelectedProject() const {
    const int row = ProjectList->currentRow();
    if (row < 0 || row >= static_cast<int>(ProjectRows.size())) return std::nullopt;
    return ProjectRows[static_cast<std::size_t>(row)];
}

// Writes the chosen folder through SetProjectDirectory, then rebuilds the grid from the database.
// The current row is kept: FillGrid resets it to 0, so SelectRow puts it back. For example, after
// editing row 3 the selection returns to row 3; if the list has shrunk below that, SelectRow
// ignores the row.
void TOpenProjectForm::EditDirBtnClick() {
    const std::optional<SProjectList> project = SelectedProject();
    if (!project) return;
    std::error_code error;
    const fs::path current = fs::path(project->Directory);
    // A directory that does not exist, or cannot be queried, opens the folder picker with an empty
    // start path.
    const fs::path start = fs::is_directory(current, error) ? current : fs::path();
    // A cancelled picker returns nullopt, and nothing is written.
    const std::optional<fs::path> chosen = UiInteraction().Folder("Select Directory", start);
    if (!chosen) return;
    const int row = ProjectList->currentRow();
    SetProjectDirectory(Master, project->ProjectNumber, chosen->string());
    FillGrid();
    SelectRow(row);
}

TDeleteProjectForm::TDeleteProjectForm(Database& master, fs::path masterFile, fs::path helpFile,
                                       QWidget* parent)
    : TOpenProjectForm("Delete Project", master, std::move(masterFile), true, std::move(helpFile), parent) {
    setObjectName("DeleteProjectForm");
    // Set after the base constructor has connected Help; the Help lambda reads the member at click
    // time.
    HelpTopic = 182;
    // Double-click no longer accepts, so deletion only happens through OK.
    AcceptOnDoubleClick = false;
    ProjectList->setColumnWidth(0, 91);
    ProjectList->setColumnWidth(1, 183);
    ProjectList->setColumnWidth(2, 219);
    // Removes the base connection to accept, so the replacement slot is the only handler. It calls
    // DeleteProject first and then accepts.
    disconnect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // The dialog still closes with OK when no row holds a project or DeleteProject is empty;
        // in that case nothing is deleted.
        if (const std::optional<SProjectList> project = SelectedProject(); project && DeleteProject)
            DeleteProject(*project);
        accept();
    });
}

// Builds a grid whose rows are counted by line: the import file row (import only), then the name
// row, then the directory row. OK is not connected here; each subclass connects its own
// OKBtnClick.
TProjectEntryForm::TProjectEntryForm(bool import, Database& master, fs::path databaseDir, fs::path helpFile,
                                     int helpTopic, QWidget* parent)
    : QDialog(parent), Master(master), DatabaseDir(std::move(databaseDir)), HelpFile(std::move(helpFile)) {
    auto* grid = new QGridLayout;
    int line = 0;
    auto browse = [this](const char* name) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setText("...");
        return button;
    };
    if (import) {
        ProjectFile = new QLineEdit(this);
        ProjectFile->setObjectName("ProjectFile");
        QToolButton* pick = browse("ProjectFileBtn");
        connect(pick, &QToolButton::clicked, this, [this] {
            // The picker is filtered to *.mdb files; a cancel leaves the field unchanged.
            if (auto file = UiInteraction().OpenFile("File to be Imported", {}, "Project Files (*.mdb)"))
                SetPathText(*ProjectFile, QString::fromStdString(file->string()));
        });
        grid->addWidget(new QLabel("File to be Imported: ", this), line, 0);
        grid->addWidget(ProjectFile, line, 1);
        grid->addWidget(pick, line++, 2);
    }
    ProjectName = new QLineEdit(this);
    ProjectName->setObjectName("ProjectName");
    ProjectName->setToolTip("Enter the name of the project");
    grid->addWidget(new QLabel(import ? "Project Name: " : "Project Name:", this), line, 0);
    grid->addWidget(ProjectName, line++, 1);
    Directory = new QLineEdit(this);
    Directory->setObjectName("Directory");
    QToolButton* pick = browse("DirectoryBtn");
    connect(pick, &QToolButton::clicked, this, [this] {
        // The folder picker starts at whatever text the Directory field currently holds.
        if (auto folder =
                UiInteraction().Folder("Select Directory", fs::path(Directory->text().toStdString())))
            SetPathText(*Directory, QString::fromStdString(folder->string()));
    });
    // Wide enough for a typical path below the home folder.
    Directory->setMinimumWidth(Directory->fontMetrics().averageCharWidth() * kPathWidthChars);
    grid->addWidget(new QLabel(import ? "Storage Directory: " : "Directory:", this), line, 0);
    grid->addWidget(Directory, line, 1);
    grid->addWidget(pick, line, 2);

    OKBtn = Button(this, "OKBtn", "OK", import ? "Press to save changes and exit" : "Create this project");
    OKBtn->setDefault(true);
    CANCELBtn = Button(this, "CANCELBtn", "Cancel",
                       import ? "Press to exit without saving changes" : "Exit without saving changes");
    HelpBtn = Button(this, "HelpBtn", "Help", "Press for more information on using this form");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {OKBtn, CANCELBtn, HelpBtn}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(CANCELBtn, &QPushButton::clicked, this, &QDialog::reject);
    // helpTopic is captured by value; it is not kept as a member.
    connect(HelpBtn, &QPushButton::clicked, this,
            [this, helpTopic] { UiInteraction().Help(HelpFile, helpTopic); });
}

// Runs the checks in a fixed order: empty name, refused characters, ProjectNameProblem, length,
// blank folder, existence (with an offer to create it), and finally whether the project file could
// be saved there. The first failure shows its message and returns false. A folder created at the
// existence step stays on disk even if a later check refuses it.
bool TProjectEntryForm::CheckNameAndFolder(const QString& couldNot) {
    const std::string name = ProjectName->text().toStdString();
    if (name.empty()) {
        Warn("Warning", "Invalid Project Name.  Project could not be " + couldNot + ".");
        ProjectName->setFocus();
        return false;
    }
    if (!ValidProjectName(name)) {
        Warn("Error - Project Name",
             "Project Name cannot contain the characters  " + Q(std::string(kRefusedProjectNameCharacters)) + ".",
             MessageIcon::Error);
        return false;
    }
    if (const std::optional<std::string> problem = ProjectNameProblem(name)) {
        Warn("Error - Project Name", Q(*problem) + "  Project could not be " + couldNot + ".",
             MessageIcon::Error);
        ProjectName->setFocus();
        return false;
    }
    const QString folder = Directory->text();
    // The byte limit depends on the folder, the next project number as text and the backup folder.
    // name holds UTF-8 bytes, so name.size() counts bytes, not letters.
    if (const std::size_t longest =
            LongestProjectName(fs::path(folder.toStdString()), std::to_string(NextProjectNumber(Master)),
                               BackupFolder(DatabaseDir));
        name.size() > longest) {
        // The limit is one of bytes in a file name; a letter beyond plain ASCII takes two to four of them.
        const qsizetype characters = ProjectName->text().toUcs4().size();
        // Example: "Café" is 4 characters but 5 bytes. With a limit of 4, the counts differ, so
        // the longer message is shown: "its 4 characters take 5 bytes… at most 4 fit".
        Warn("Error - Project Name",
             static_cast<std::size_t>(characters) == name.size()
                 ? "The project name is too long (at most " + QString::number(longest) + " characters)."
                 : "The project name is too long: its " + QString::number(characters) + " characters take " +
                       QString::number(name.size()) + " bytes of a file name, where at most " +
                       QString::number(longest) + " fit.",
             MessageIcon::Error);
        ProjectName->setFocus();
        return false;
    }
    if (folder.isEmpty()) {
        Warn("Warning", "Invalid Project Directory.  Directory cannot be blank.");
        Directory->setFocus();
        return false;
    }
    std::error_code error;
    const fs::path path = fs::path(folder.toStdString());
    // A failed existence query counts as missing, which leads to the create prompt.
    if (!fs::exists(path, error)) {
        const MessageAnswer answer = UiInteraction().Message(
            "Warning", "The project directory " + folder + " does not exist. Create the directory?",
            MessageIcon::Warning, MessageButtons::YesNo);
        // Any answer other than Yes refuses the folder.
        if (answer != MessageAnswer::Yes) {
            Warn("Warning", "Project could not be " + couldNot + ".");
            Directory->setFocus();
            return false;
        }
        // Every missing level: on a first start not even the parent of the default folder exists.
        if (!fs::create_directories(path, error) || error) {
            Warn("Warning", "Invalid directory name.  Directory could not be created.");
            return false;
        }
    }
    // A folder the project could not be saved in is refused before anything is written.
    if (const std::optional<std::string> refusal =
            ProjectFileRefusal(ProjectFilePath(path, std::to_string(NextProjectNumber(Master)), name))) {
        Warn("Error - Project Directory", Q(*refusal) + "  Project could not be " + couldNot + ".",
             MessageIcon::Error);
        Directory->setFocus();
        return false;
    }
    return true;
}

TNewProjectForm::TNewProjectForm(Database& master, fs::path databaseDir, const std::string& defaultDir,
                                 fs::path helpFile, QWidget* parent)
    : TProjectEntryForm(false, master, std::move(databaseDir), std::move(helpFile), kNewProjectHelpTopic,
                        parent) {
    setObjectName("NewProjectForm");
    setWindowTitle("Create New Project");
    // The name starts empty with focus on it. The folder is preset to defaultDir and shown from
    // its start.
    ProjectName->clear();
    SetPathText(*Directory, Q(defaultDir));
    ProjectName->setFocus();
    connect(OKBtn, &QPushButton::clicked, this, &TNewProjectForm::OKBtnClick);
}

// A failed check returns without closing, so the entries can be corrected. Once CreateProject has
// run, the dialog accepts whatever the outcome; Created is set only for CreateResult::Created and
// stays nullopt otherwise.
void TNewProjectForm::OKBtnClick() {
    if (!CheckNameAndFolder("created")) return;
    const CreateOutcome outcome = CreateProject(Master, DatabaseDir, ProjectName->text().toStdString(),
                                                Directory->text().toStdString());
    switch (outcome.Result) {
        case CreateResult::Created:
            Created = outcome.Project;
            break;
        case CreateResult::BlankMissing:
            Warn("Error", "Blank Database file can not be found. Contact VESK.", MessageIcon::None);
            break;
        case CreateResult::TargetExists:
            Warn("Error",
                 "Database file already exists in project directory. Use import project or delete project "
                 "instead.",
                 MessageIcon::None);
            break;
        case CreateResult::CopyFailed:
            Warn("Error",
                 "The project database could not be created in the project directory: " + Q(outcome.Reason) +
                     ".",
                 MessageIcon::Error);
            break;
        case CreateResult::FolderRefused:
            Warn("Error - Project Directory", Q(outcome.Reason) + "  Project could not be created.",
                 MessageIcon::Error);
            break;
    }
    accept();
}

TImportProjectForm::TImportProjectForm(Database& master, fs::path databaseDir, fs::path helpFile,
                                       QWidget* parent)
    : TProjectEntryForm(true, master, std::move(databaseDir), std::move(helpFile), kImportProjectHelpTopic,
                        parent) {
    setObjectName("ImportProjectForm");
    setWindowTitle("Import Project");
    setToolTip("Enter the project file to be imported");
    connect(OKBtn, &QPushButton::clicked, this, &TImportProjectForm::OKBtnClick);
}

void TImportProjectForm::OKBtnClick() {
    const QString file = ProjectFile->text();
    // A case-sensitive substring test anywhere in the path. For example, ".../quellix.mdb" passes
    // and ".../QUELLIX.MDB" is refused.
    if (!file.contains("quellix.mdb", Qt::CaseSensitive)) {
        Warn("Warning", "Not a quellix project file.  Project could not be imported.");
        ProjectFile->setFocus();
        return;
    }
    // The file is checked before the name and folder checks, so a wrong file is reported first.
    if (!CheckNameAndFolder("imported")) return;
    ImportOutcome outcome;
    try {
        // An invalid_argument from ImportProject shows its text and keeps the dialog open. Any
        // other exception leaves the slot and reaches the guard in QuellixApplication::notify.
        outcome = ImportProject(Master, DatabaseDir, fs::path(file.toStdString()),
                                ProjectName->text().toStdString(), Directory->text().toStdString());
    } catch (const std::invalid_argument& refused) {
        Warn("Error", Q(refused.what()) + "  Project could not be imported.", MessageIcon::Error);
        return;
    }
    // Both a successful and a failed copy end in accept; only the message differs.
    if (outcome.Copied)
        Warn("Import Project Confirmation", "Project successfully imported.", MessageIcon::None);
    else
        Warn("Error", "Error importing Project.\nThe file could not be copied: " + Q(outcome.Error) + ".",
             MessageIcon::None);
    accept();
}

}  // namespace quellix
