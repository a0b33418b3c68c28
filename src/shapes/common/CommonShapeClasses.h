#pragma once

// Registers the classes of the shapes that every diagram kind shares (captions, user symbols,
// free lines and figures, control bars, paths, texts and pictures) with the class table.
void RegisterCommonShapeClasses();
