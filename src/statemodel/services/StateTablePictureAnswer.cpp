/*
 * Draws one state table of a state model for a report through the document's cells view and hands
 * back its title.
 */
#include "statemodel/services/StateTablePictureAnswer.h"

#include "app/clipboard/PrivateClipboard.h"
#include "app/options/AppOptions.h"
#include "statemodel/document/TSTDDoc.h"
#include "statemodel/view/TCellsView.h"

#include <algorithm>

QImage StateTableReportPicture(TMultiDoc &document, std::int16_t table, std::string &title)
{
    // Cleared first, so an early return leaves no earlier title beside the null image.
    title.clear();
    auto *stateModel = dynamic_cast<TSTDDoc *>(&document);
    if (!stateModel || !stateModel->fCellsView || !stateModel->StateTableUsed(table))
        return {};
    title = stateModel->Table(table)->Title;
    const int margin = std::max<int>(PictureMargin.X, 1);
    return stateModel->fCellsView->TablePicture(table, margin, !Options().ClipboardInBlack);
}
