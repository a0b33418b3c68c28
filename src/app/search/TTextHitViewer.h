#pragma once

#include "platform/FilePath.h"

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
    bool ShowFileAtLine(const platform::FilePath &path, int lineNumber);
    const platform::FilePath &FileName() const { return fFileName; }
    QPlainTextEdit *TextMemo = nullptr;

private:
    platform::FilePath fFileName;
};
