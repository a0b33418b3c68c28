#pragma once

#include "app/core/TView.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MousePressDriver;
class TDataDoc;
class TMemberListView;

// The picture control a member list draws into: it keeps the drawn bitmap and hands the mouse to
// its view. A press waits the drag sensitivity (through the framework's press driver, a timer)
// before it selects; moving with the button down and a row selected drags the member; the
// release completes the command and tells the dialog.
class MemberListPicture : public QWidget {
    Q_OBJECT
public:
    explicit MemberListPicture(QWidget *parent = nullptr);
    ~MemberListPicture() override;

    void SetView(TMemberListView *view);
    TMemberListView *View() const { return fView; }
    QPixmap &Bitmap() { return fBitmap; }
    // The class dialogs reload their member fields from the selection after a press or a drag.
    std::function<void(std::int32_t selection)> OnSelectionChanged;
    MousePressDriver *Mouse() const { return fMouse; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TMemberListView *fView = nullptr;
    MousePressDriver *fMouse = nullptr;
    QPixmap fBitmap;
    bool fDragging = false;
};

// The common part of the two member lists: rows of 16 pixels, a 1-based selection, the picture's
// height.
class TMemberListView : public TView {
public:
    static constexpr int kRowHeight = 16;
    static constexpr int kMinimumHeight = 384;

    TMemberListView(TDataDoc *dictionary, MemberListPicture *picture);
    ~TMemberListView() override;

    // The selected row, 1-based; 0 when none.
    std::int32_t fSelectionIndex = 0;
    // 105 attributes, 106 properties, 103 operations, 19 events or triggers.
    std::int16_t fMemberType = 0;
    TDataDoc *fDataDict = nullptr;
    std::vector<std::string> fMemberList;
    std::int32_t fMaxIndex = 0;
    std::int32_t fClassID = 0;

    // Rows and the picture's height after the list changed (the dialog calls it after adding,
    // renaming or deleting a member).
    void AdjustFrame();
    int PictureHeight() const { return fPictureHeight; }
    // The row a vertical coordinate falls in (1 for the first).
    static std::int32_t RowAt(int y);

    void Draw() override;
    void ForceRedraw() override { Draw(); }
    // Selects the row under the press; below the last row clears the selection.
    void DoMouseCommand(SPoint point) override;
    // Moves the selected member to the row under the last mouse point, in the list and in the
    // class entry's text.
    virtual void DragMember() = 0;
    // The rows as drawn (the attribute list puts each name's marks before it).
    virtual std::vector<std::string> RowTexts() const;

    MemberListPicture *Picture() const { return fPicture; }

protected:
    // The target row of a drag: under the last mouse point, kept between 1 and the last row.
    std::int32_t dragTargetRow() const;
    std::string className() const;
    virtual std::string drawnText(std::size_t row, const std::string &text) const;

    QPointer<MemberListPicture> fPicture;
    int fPictureHeight = kMinimumHeight;
};

// The attributes (105) or properties (106) of a class or entity, kept in its Composition.
class TEditCompositionMemberView : public TMemberListView {
public:
    using TMemberListView::TMemberListView;
    void Init(TDataDoc *dictionary, std::int32_t entryID, std::int16_t memberType);

    // Drawn before the selected row's name; the owning dialog sets it.
    std::string fLeaderStr;
    // Whether the Composition names members with their class ("Class'name"); the class dialogs
    // say so when they drag.
    bool fClassPrefix = true;

    void DragMember() override { DragMember(fClassPrefix); }
    void DragMember(bool classPrefix);
    std::vector<std::string> RowTexts() const override;

protected:
    std::string drawnText(std::size_t row, const std::string &text) const override;
};

// The operations (103) or events and triggers (19) of a class or entity, kept in the lines of its
// Definition.
class TEditDefinitionMemberView : public TMemberListView {
public:
    using TMemberListView::TMemberListView;
    void Init(TDataDoc *dictionary, std::int32_t entryID, std::int16_t memberType);
    void DragMember() override;
};

// Where a member of the row goes in a Composition from which the dragged name was removed: past
// the "^" and "!" lines, for properties past the attribute items, then one "+" per row.
std::size_t CompositionInsertionPoint(const std::string &composition, std::int32_t targetRow,
                                      std::size_t attributeItemsToPass);
// Where a member line of the row goes in a Definition from which the dragged line was removed:
// past the lines to pass (the operations, for events), then one line end or "#" per row.
std::size_t DefinitionInsertionPoint(const std::string &definition, std::int32_t targetRow, std::size_t linesToPass);
