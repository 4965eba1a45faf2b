// The files offered for a model's documents: a name made safe, the save picker's file and the print dialog's.
#include "platform/forms/PrintFile.h"

#include "platform/DefaultFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

#include <exception>
#include <system_error>

namespace quellix {

QString SafeDocumentName(const QString& text) {
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += c.category() == QChar::Other_Control || kForbidden.contains(c) ? QChar(u'_') : c;
    // Trimming runs after the substitution and works by index from both ends, so " report.. "
    // comes out as "report".
    qsizetype first = 0;
    qsizetype last = name.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == u'.'; };
    while (first < last && trimmed(name[first])) ++first;
    while (last > first && trimmed(name[last - 1])) --last;
    return name.mid(first, last - first);
}

std::filesystem::path ProposedDocumentFile(const QString& title, int modelId, const QString& extension) {
    // A folder that does not exist would make the picker take its name for the file's.
    std::filesystem::path folder;
    std::error_code error;
    try {
        folder = DocumentsFolder();
    } catch (const std::exception&) {
        folder.clear();
    }
    // The error_code overload reports a failed check as false instead of throwing, so an
    // unreadable documents folder falls back to home, then to the current directory.
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        folder = QFile::encodeName(QDir::homePath()).toStdString();
        if (!std::filesystem::is_directory(folder, error)) folder = std::filesystem::current_path(error);
    }
    QString name = SafeDocumentName(title);
    // A title such as "..." trims to nothing, so model 7 gets "Model 7".
    if (name.isEmpty()) name = QStringLiteral("Model %1").arg(modelId);
    const QByteArray file = QFile::encodeName(name + extension);
    return folder / std::filesystem::path(file.toStdString());
}

QString ProposePrintFile(QPrinter& printer, const QString& jobName, const std::filesystem::path& file,
                         const QString& previous) {
    printer.setDocName(jobName);
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // With an installed printer that is not printing to PDF, nothing is proposed and the chosen
    // printer is left alone.
    if (!toFile && !QPrinterInfo::availablePrinterNames().isEmpty()) return {};
    const QString chosen = printer.outputFileName();
    // A PDF file name the user set, other than the last proposal, is kept. An empty name or the
    // last proposal is replaced by the new file.
    if (toFile && !chosen.isEmpty() && chosen != previous) return {};
    const QString proposed = QFile::decodeName(QByteArray(file.c_str()));
    printer.setOutputFileName(proposed);
    return proposed;
}

}  // namespace quellix
