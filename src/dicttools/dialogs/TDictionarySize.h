#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QTableWidget;
class TDictDoc;

// "Size & Location": where a dictionary or requirement document is kept and how much it holds,
// per entry kind and per kind of referenced file. It only reads.
class TDictionarySize : public QDialog {
    Q_OBJECT
public:
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;

    explicit TDictionarySize(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    // The grid's rows for a document, in order.
    static Rows CountRows(const TDictDoc &document);

    QLabel *PathLabel = nullptr;
    QTableWidget *SizeGrid = nullptr;
    QLabel *NoteLabel = nullptr;
};

void ShowDictionarySize(TDictDoc &document);
