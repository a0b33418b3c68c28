#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class TERDDoc;

// "Customize Verify Reports" of a class or data model document: one check box per verification
// switch of the document, each silencing the messages its check reports when unchecked.
class TCstmERDDlg : public QDialog {
    Q_OBJECT
public:
    explicit TCstmERDDlg(QWidget *parent = nullptr);

    void Fill(const TERDDoc &document);
    // Every switch takes its box.
    void Store(TERDDoc &document) const;
    QCheckBox *Box(const char *name) const;

    // The messages a switch governs, by its XML key ("ErrUnnamedObject" ...); empty for another key.
    static std::vector<std::int32_t> MessagesOf(const char *key);
    // Whether the document's switches let the class and data model verification report `message`
    // (a message no switch covers is always reported).
    static bool VerifyMessageEnabled(const TERDDoc &document, std::int32_t message);
};
