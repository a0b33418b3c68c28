#pragma once

#include "app/core/TView.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DictListImage;
class QPainter;
class TBrowseDoc;
class TDataDoc;
class TDictView;

// Rows of the member lists. The Composition's key marks ("*", "@" and the old "\xAE") come as
// items of their own before the member they mark: they are no rows, but drawn in front of the
// next row's name.
bool IsBrowseMarker(const std::string &item);
std::int16_t BrowseRowCount(const std::vector<std::string> &items);
// The item index (0-based) of row `row` (1-based); -1 when there is no such row.
int BrowseItemOfRow(const std::vector<std::string> &items, int row);
// The marks standing in front of row `row`, as drawn.
std::string BrowseRowMarks(const std::vector<std::string> &items, int row);
// The row under y in a list of `rows` rows: rows start 6 pixels down, the division truncates
// towards zero (so the top 6 pixels are row 1), the answer is held to 1..rows; 0 when empty.
std::int16_t BrowseRowAt(int y, int rowHeight, int rows);
// The entry name of a member: class name, qualifier, member name; cut to 200 characters.
std::string BrowseMemberEntryName(const std::string &className, char qualifier, const std::string &member);

// The picture a member list draws into; it hands its paint and mouse events to the window.
class BrowseListImage : public QWidget {
public:
    explicit BrowseListImage(QWidget *parent = nullptr);
    std::function<void(QPainter &)> OnPaint;
    std::function<void(QMouseEvent *)> OnPress;
    std::function<void(QMouseEvent *)> OnMove;
    std::function<void(QMouseEvent *)> OnRelease;
    std::function<void(QMouseEvent *)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// The class list of a browse window: the entries of the bound dictionary whose kinds meet the
// list's type set, drawn by the dictionary's own entry-list drawing. The selection is the
// window's own, not the dictionary's.
class TClassView : public TView {
public:
    TClassView(TBrowseDoc *browse, DictListImage *image);
    ~TClassView() override;

    void Draw() override;
    void DoMouseCommand(SPoint point) override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;

    // The list shows that dictionary (null: none); the selection is kept.
    void Bind(TDataDoc *dictionary);
    TDataDoc *Dictionary() const { return fDictionary; }
    DictListImage *Image() const { return fListImage; }
    TDictView *EntryList() const { return fEntryList.get(); }
    void UpdateClassScroller();
    void GetVisibleRange(std::int32_t &first, std::int32_t &last) const;
    void ScrollToEntry(std::int32_t id);
    // The entry of the row under y (0: none).
    std::int32_t EntryAtY(int y) const;

    TBrowseDoc *fCodeDoc;
    std::int32_t fTypeMask = -1;
    std::int32_t fSelectedID = 0;
    std::int32_t fCount = 0;

private:
    DictListImage *fListImage;
    TDataDoc *fDictionary = nullptr;
    std::unique_ptr<TDictView> fEntryList;
};

// The operation and attribute lists: the member names of the selected class, one per row.
class TBrowseMemberView : public TView {
public:
    TBrowseMemberView(TBrowseDoc *browse, BrowseListImage *image, char qualifier);

    void Draw() override;
    void DoMouseCommand(SPoint point) override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    void Paint(QPainter &painter);

    void ScrollSelectionIntoView();
    // The member entry name of the selected row: as written and for lookup.
    bool GetEntryName(std::string &written, std::string &lookup) const;
    // The entry of the selected member, inherited members included; 0 with message 138 and the
    // name in the last-error word when it has none (0 without a message when nothing is selected).
    std::int32_t GetEntryID() const;
    void AdjustFrame();
    std::int16_t Rows() const { return BrowseRowCount(fList); }
    // The selected row's name (markers not counted); empty when none.
    std::string SelectedName() const;
    bool IsAttributeList() const { return fQualifier == '\''; }
    int RowHeight() const;

    TBrowseDoc *fCodeDoc;
    BrowseListImage *fPicture;
    std::vector<std::string> fList;
    std::int16_t fMaxIndex = 0;
    std::int16_t fSelectionIndex = 0;
    char fQualifier;
};

class TOperationView : public TBrowseMemberView {
public:
    TOperationView(TBrowseDoc *browse, BrowseListImage *image) : TBrowseMemberView(browse, image, '.') {}
};

class TAttributeView : public TBrowseMemberView {
public:
    TAttributeView(TBrowseDoc *browse, BrowseListImage *image) : TBrowseMemberView(browse, image, '\'') {}
};
