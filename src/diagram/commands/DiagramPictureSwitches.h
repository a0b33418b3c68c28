#pragma once

// Program-wide switches of the Generate > Image File From Diagram commands, set only while such
// a command copies its diagram: the copy to the clipboard makes the picture the paper's size,
// centres the drawing on that paper and adds the title block.
extern bool ImageCmdMakePaperSize;
extern bool ImageCmdCenterOnPaper;
extern bool ImageCmdTitleBlock;
