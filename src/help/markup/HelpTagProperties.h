#pragma once

#include "help/model/HelpViewState.h"

#include <QString>

// The properties texts of picture and list-item tags: fields joined by "//", free texts escaped.
// Texts are read as Unicode, so captions, list texts and hotspots keep every character.

ImageProperties ParseImageProperties(const QString &text);
QString ImagePropertiesToText(const ImageProperties &properties);
ListProperties ParseListProperties(const QString &text);
QString ListPropertiesToText(const ListProperties &properties);

// The dialogs that edit a tag's properties: filled from the record, read back after OK. The real
// "Image Definition" and "List Item Definition" dialogs answer them; tests script them.
class ImagePropertiesDialog {
public:
    virtual ~ImagePropertiesDialog() = default;
    // Shows `properties`; on OK writes what the author chose back into it and returns true.
    virtual bool run(ImageProperties &properties) = 0;
};
class ListPropertiesDialog {
public:
    virtual ~ListPropertiesDialog() = default;
    virtual bool run(ListProperties &properties) = 0;
};

// The settings of the last picture and list item edited in this run, without their free texts.
struct RememberedTagProperties {
    QString LastImageProperties;
    QString LastListProperties;
};

// Edits one tag's properties text (empty for a new tag, which starts from the remembered text). On
// OK the text becomes the dialog's result and the remembered text its settings; on Cancel nothing
// changes.
bool EditImageProperties(QString &text, ImagePropertiesDialog &dialog, RememberedTagProperties &remembered);
bool EditListProperties(QString &text, ListPropertiesDialog &dialog, RememberedTagProperties &remembered);
