#pragma once

#include <QString>

#include <filesystem>

class QPrinter;

namespace quellix {

// A file name made of a text typed by the user: the characters that cannot stand in a file name on the
// usual file systems become "_", and blanks and dots at either end go. Empty when nothing is left.
QString SafeDocumentName(const QString& text);

// The file a save picker or a print to a file is offered for a document of a model: the model title
// made safe as a file name (else "Model " and the model's number) with the extension (".pdf"), in the
// documents folder or, where that does not exist, the home folder.
std::filesystem::path ProposedDocumentFile(const QString& title, int modelId, const QString& extension);

// Before the print dialog: the print job is named after the document, and where the dialog offers a
// file (the printer prints to a file already, or no printer is installed and a file is all it offers)
// that file is `file`, unless the user chose another file (one that is not `previous`, the proposal
// this returned the time before). A printer the user chose keeps printing there. Returns the file
// proposed, empty when none was.
QString ProposePrintFile(QPrinter& printer, const QString& jobName, const std::filesystem::path& file,
                         const QString& previous);

}  // namespace quellix
