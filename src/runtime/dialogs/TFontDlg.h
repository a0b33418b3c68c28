#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;

// "Default Font": a font name and size. The answer is the sample's font, which a click on a list
// changes, and so does typing a listed font's name or a size into the edits.
class TFontDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFontDlg(QWidget *parent = nullptr);
    // All usable fonts, or only the known fixed-pitch ones.
    void Init(std::int16_t size, const QString &name);
    void ProportionalFontInit(std::int16_t size, const QString &name);

    QLineEdit *FontEdit = nullptr;
    QListWidget *FontListBox = nullptr;
    QLineEdit *SizeEdit = nullptr;
    QListWidget *SizeListBox = nullptr;
    QLabel *SampleLabel = nullptr;
    std::int16_t fSampleSize = 0;
    QString fSampleName;

private:
    void fill(const QStringList &fonts, std::int16_t size, const QString &name, bool fallbackToFirst);
};

// Both change `size` and `name` only on OK; the name is cut to 31 characters.
// The font families installed, by their plain names (no foundry tags), each once; only the
// fixed-pitch ones when asked.
QStringList InstalledFontFamilies(bool fixedPitchOnly);
bool AskDefaultFont(std::int16_t &size, std::string &name);
bool AskProportionalFont(std::int16_t &size, std::string &name);
