#pragma once

#include "shapes/base/TDgmShape.h"

#include <memory>
#include <string>

class TMyBitmap;

// Picture kinds: a bitmap, or a picture of another kind kept as raw bytes and shown hatched.
constexpr std::int16_t kBitmapPicture = 2;

// Pictures of a picture shape read from XML are held to this size, whatever the file says.
constexpr int kMaxPictureSide = 4096;
constexpr std::int64_t kMaxPicturePixels = 4LL * 1024 * 1024;

// A picture shape holding a bitmap (from a dropped picture file or the clipboard).
class TPict : public TDgmShape {
public:
    TPict();
    ~TPict() override;

    void IPict(const SRect &itsExtent);

    std::unique_ptr<TDgmShape> CloneShape() const override;
    void Draw() override;
    void Document() override;
    void WriteToXML(TXMLNode *&DataNode) override;
    void WriteToFile(BinaryStream &aFile) override;
    void ReadFromXML(const std::string &NodeName, const TXMLNode *DataNode) override;
    void ReadFromFile(BinaryStream &aFile) override;
    // Each new side is refused below 9 or above 576 pixels.
    void Resize(SPoint delta, std::int16_t WhichKnob) override;

    std::int16_t fPictType = kBitmapPicture;
    std::string fCharPtr; // raw data of a picture that is not a bitmap
    std::int32_t fCharPtrLen = 0;
    std::unique_ptr<TMyBitmap> fPicture;

private:
    // The size announced by "PictureHeight" and "PictureWidth", used when the pixels arrive.
    std::int32_t fXmlHeight = 0;
    std::int32_t fXmlWidth = 0;
};
