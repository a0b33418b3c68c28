#pragma once

// Program-wide switches of the Generate > Image File From Diagram commands, set only while such
// a command copies its diagram: the copy to the clipboard makes the picture the paper's size,
// centres the drawing on that paper and adds the title block.
extern bool ImageCmdMakePaperSize;
extern bool ImageCmdCenterOnPaper;
extern bool ImageCmdTitleBlock;

class TMultiView;
// The view whose title blocks a clipboard picture draws while a copy with the title block makes
// it; null otherwise (the source window may close while the clipboard stays).
extern TMultiView *PictureTitleBlockSource;
