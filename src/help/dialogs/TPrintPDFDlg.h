#pragma once

#include "help/book/HelpBook.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;
struct HelpDocument;
class HelpTopicServices;

// "Print PDF Book": which topics go into the book, with or without contents and index, at which
// scale and which of its pages; OK prints through the system's print dialog, where a PDF file is
// one of the printers.
class TPrintPDFDlg : public QDialog {
    Q_OBJECT
public:
    TPrintPDFDlg(HelpDocument &doc, HelpTopicServices &services, QWidget *parent = nullptr);

    // Lists every topic's title, all checked.
    void fill();
    // The choices as they stand (the checked titles in list order, the range, the scale).
    BookSettings settings() const;
    // Who shows the print dialog on a printer freshly set to its defaults; false when cancelled.
    // Tests answer it themselves.
    void setPrinterChooser(std::function<bool(QPrinter &)> chooser) { m_chooser = std::move(chooser); }
    // Pages printed by the last OK; -1 when the printer or file could not be opened (the user is
    // told).
    int printedPages() const { return m_printed; }

    void SelectAllBtnClick();
    void DeselectAllBtnClick();
    void OKBtnClick();

    QListWidget *TopicCheckListBox = nullptr;
    QPushButton *SelectAllBtn = nullptr;
    QPushButton *DeselectAllBtn = nullptr;
    QSlider *ScaleBar = nullptr;
    QCheckBox *ContentsCheckBox = nullptr;
    QCheckBox *IndexCheckBox = nullptr;
    QRadioButton *AllRadio = nullptr;
    QRadioButton *RangeRadio = nullptr;
    QLineEdit *FromPageEdit = nullptr;
    QLineEdit *ToPageEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkAll(bool checked);

    HelpDocument &m_doc;
    HelpTopicServices &m_services;
    std::function<bool(QPrinter &)> m_chooser;
    int m_printed = 0;
};

// Shows the dialog on the document's topics and prints the book on OK.
void ShowPrintPDFBook(HelpDocument &doc, HelpTopicServices &services);
