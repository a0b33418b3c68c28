#pragma once

#include <cstdint>
#include <string>

// What the state model document asks of its table window (the grid with its fixed first row and
// column, the list of tables, the entry-name and display-name fields). A document without a
// window (a clipboard copy, a model read for a report, a test) has none and skips every call.
class StateTableWindowLink {
public:
    virtual ~StateTableWindowLink() = default;
    virtual std::string EntryNameField() const = 0;
    virtual std::string DisplayNameField() const = 0;
    virtual void SetNameFields(const std::string &entryName, const std::string &displayName) = 0;
    // While on, typing in the entry-name field fills the display-name field.
    virtual void SetEchoName(bool on) = 0;
    // The grid: columns and rows including the fixed ones, their sizes, the selection.
    virtual void SetGridSize(std::int32_t columns, std::int32_t rows) = 0;
    virtual std::int16_t GridColumnWidth(std::int32_t column) const = 0;
    virtual std::int16_t GridRowHeight(std::int32_t row) const = 0;
    virtual void SetGridColumnWidth(std::int32_t column, std::int16_t width) = 0;
    virtual void SetGridRowHeight(std::int32_t row, std::int16_t height) = 0;
    virtual void SelectGridCell(std::int32_t row, std::int32_t column) = 0;
    virtual bool GridSelectionHolds(std::int32_t row, std::int32_t column) const = 0;
    virtual void ClearGridSelection() = 0;
    virtual void ScrollGridTo(std::int32_t topRow, std::int32_t leftColumn) = 0;
    virtual void SetCaption(const std::string &caption) = 0;
    virtual std::string Caption() const = 0;
    // The list of tables was changed; `title` is selected when listed.
    virtual void RefreshTableList(const std::string &title) = 0;
    virtual void Repaint() = 0;
    // Select All: every place of the grid. A window without a grid ignores it.
    virtual void SelectAllPlaces() {}
    // Paste of plain text goes into the name field that has the focus (the displayed-name field
    // when neither has it); false when the window has no fields to take it.
    virtual bool PasteIntoNameField(const std::string &) { return false; }
    // The dictionary pick button beside the entry-name field serves only a cell that names an
    // entry while a dictionary lists the document.
    virtual void EnableDictionaryButton(bool) {}
    // The document is being freed: the window must not reach it again.
    virtual void DocumentGoing() {}
    // The list of tables beside the grid: `width` pixels wide when shown, none when hidden.
    virtual void ShowTableList(bool, std::int32_t) {}
};
