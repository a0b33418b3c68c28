#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Picture files the program writes: bitmaps, GIF and JPEG pictures, enhanced and standard
// metafiles. Files are replaced atomically, so a failed write keeps what was there.
enum class PictureFileFormat { BMP, GIF, JPEG, EMF, WMF };

// The file's bytes; empty when the picture cannot be held in that format.
QByteArray EncodePictureFile(const QImage &image, PictureFileFormat format, int jpegQuality);

// Writes the picture to `path`. False when nothing was written, with CustomMessage and LastError
// (30000) saying why.
bool WritePictureFile(const QImage &image, PictureFileFormat format, const QString &path, int jpegQuality);

// Writes the picture, first asking "Replace existing file, <name>?" (Yes/No) when the file exists.
// True when the file was written; a failed write has been reported.
bool SavePictureFileAsking(const QImage &image, PictureFileFormat format, const QString &path, int jpegQuality);
