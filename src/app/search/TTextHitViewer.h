#pragma once

#include <QDialog>
#include <string>

class QPlainTextEdit;

// A read-only view of a searched file with one line selected, for a search hit when no code
// window can be opened in this build.
class TTextHitViewer : public QDialog {
    Q_OBJECT
public:
    explicit TTextHitViewer(QWidget *parent = nullptr);
    // False (and nothing shown) when the file cannot be read.
    bool ShowFileAtLine(const std::string &path, int lineNumber);
    const std::string &FileName() const { return fFileName; }
    QPlainTextEdit *TextMemo = nullptr;

private:
    std::string fFileName;
};
