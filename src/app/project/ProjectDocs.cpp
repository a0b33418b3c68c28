/*
 * Converts the project list between its in-memory form and the flat byte record of the project
 * file. Two offset tables describe the current and the older slot: the encoder writes the current
 * one through a SlotWriter, while the decoder picks the table by the record's size and reads
 * through a SlotReader. Neither helper checks buffer bounds, so size and count have to be tested
 * before the first slot is touched.
 */
#include "app/project/ProjectDocs.h"

#include "runtime/messages/MyException.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Where each field of a slot lies, for the two forms of the record.
struct SlotLayout {
    // Offsets count from the start of the slot. The document name lies at 0 and so has no field of
    // its own.
    int slotSize;
    std::size_t nameCapacity;
    int type, folder, rect, scroll, state, secondRect, secondScroll, secondState;
};

// A name takes one length byte and 225 characters, so the type starts at 226, the folder four
// bytes later at 230, and the rectangle at 230 + 226 = 456. A window state uses one byte of two,
// hence 468 and then 470.
constexpr SlotLayout kCurrentLayout{484, kProjectNameCapacity, 226, 230, 456, 464, 468, 470, 478, 482};
constexpr SlotLayout kOldLayout{280, kOldProjectNameCapacity, 124, 128, 252, 260, 264, 266, 274, 278};

constexpr int kCountSize = 2;

class SlotWriter {
public:
    // The raw pointer is kept, so the array must not be resized or reassigned while a writer is in
    // use.
    SlotWriter(QByteArray &out, int base) : fData(out.data() + base) {}

    void string(int at, const std::string &text, std::size_t capacity)
    {
        // Both capacities are below 256, so the length fits its single byte. A text of 300
        // characters is stored as length 225 with its first 225 characters.
        const std::size_t length = std::min(text.size(), capacity);
        fData[at] = char(length);
        std::memcpy(fData + at + 1, text.data(), length);
    }
    void type(int at, const std::string &code)
    {
        // A code shorter than four characters leaves zeros behind it, which SlotReader::type
        // strips again.
        std::memcpy(fData + at, code.data(), std::min<std::size_t>(code.size(), 4));
    }
    void rect(int at, const SRect &r)
    {
        word(at, r.Left);
        word(at + 2, r.Top);
        word(at + 4, r.Right);
        word(at + 6, r.Bottom);
    }
    void point(int at, const SPoint &p)
    {
        word(at, p.X);
        word(at + 2, p.Y);
    }
    void byte(int at, std::uint8_t value) { fData[at] = char(value); }

private:
    void word(int at, std::int16_t value) { qToLittleEndian<qint16>(value, fData + at); }
    char *fData;
};

class SlotReader {
public:
    SlotReader(const QByteArray &in, int base) : fData(in.constData() + base) {}

    std::string string(int at, std::size_t capacity) const
    {
        // Read as unsigned: a length such as 200 would come out negative through a signed char and
        // slip past the capacity test.
        const auto length = static_cast<unsigned char>(fData[at]);
        if (length > capacity)
            RaiseMyException("Read Failed");
        return std::string(fData + at + 1, length);
    }
    std::string type(int at) const
    {
        std::string code(fData + at, 4);
        // For four zero bytes the search gives npos, and npos + 1 wraps to 0, so the whole code is
        // erased and a tool window gets an empty type.
        code.erase(code.find_last_not_of('\0') + 1);
        return code;
    }
    SRect rect(int at) const { return {word(at), word(at + 2), word(at + 4), word(at + 6)}; }
    SPoint point(int at) const { return {word(at), word(at + 2)}; }
    std::uint8_t byte(int at) const { return static_cast<std::uint8_t>(fData[at]); }

private:
    std::int16_t word(int at) const { return qFromLittleEndian<qint16>(fData + at); }
    const char *fData;
};

} // namespace

bool EncodeProjectDocs(const ProjectDocsType &docs, QByteArray &out)
{
    if (docs.NumDocs < 0 || docs.NumDocs > kMaxProjectDocs)
        return false;
    out = QByteArray(int(kProjectFileSize), '\0');
    qToLittleEndian<qint16>(docs.NumDocs, out.data());
    const SlotLayout &l = kCurrentLayout;
    for (int i = 0; i < docs.NumDocs; ++i) {
        const ProjectDocRec &d = docs.Doc[std::size_t(i)];
        SlotWriter w(out, kCountSize + i * l.slotSize);
        w.string(0, d.DocName, l.nameCapacity);
        w.type(l.type, d.DocType);
        w.string(l.folder, d.DocFolder, l.nameCapacity);
        w.rect(l.rect, d.WindowRect);
        w.point(l.scroll, d.WindowScroll);
        w.byte(l.state, d.WindowState);
        w.rect(l.secondRect, d.SecondWindowRect);
        w.point(l.secondScroll, d.SecondWindowScroll);
        w.byte(l.secondState, d.SecondWindowState);
    }
    return true;
}

ProjectFileForm ProjectFileFormOfSize(qint64 size)
{
    if (size == kProjectFileSize)
        return ProjectFileForm::Current;
    if (size == kOldProjectFileSize)
        return ProjectFileForm::Old;
    return ProjectFileForm::Unknown;
}

bool LooksLikeOldProjectRecord(const QByteArray &bytes)
{
    if (bytes.size() != kOldProjectFileSize)
        return false;
    const SlotLayout &l = kOldLayout;
    const int count = qFromLittleEndian<qint16>(bytes.constData());
    if (count < 0 || count > kMaxProjectDocs)
        return false;
    auto printable = [](const std::string &text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
    };
    for (int i = 0; i < count; ++i) {
        const int base = kCountSize + i * l.slotSize;
        const SlotReader r(bytes, base);
        // The lengths are tested before r.string is called, because that raises on an overlong one
        // and this check has to answer false instead.
        const auto nameLength = static_cast<unsigned char>(bytes[base]);
        const auto folderLength = static_cast<unsigned char>(bytes[base + l.folder]);
        if (nameLength == 0 || nameLength > l.nameCapacity || folderLength > l.nameCapacity)
            return false;
        const std::string name = r.string(0, l.nameCapacity);
        if (!printable(name) || !printable(r.string(l.folder, l.nameCapacity)))
            return false;
        if (r.byte(l.state) > kWindowMaximised || r.byte(l.secondState) > kWindowMaximised)
            return false;
        const bool toolWindow = name == kTeamWindowName || name == kClipboardWindowName || name == kPictureWindowName;
        // Tool windows are stored without a type code, so the test below would reject them.
        if (toolWindow)
            continue;
        const char *type = bytes.constData() + base + l.type;
        if (!std::all_of(type, type + 4, [](char c) { return c > 0x20 && c < 0x7F; }))
            return false;
    }
    return true;
}

ProjectDocsType DecodeProjectDocs(const QByteArray &bytes)
{
    const ProjectFileForm form = ProjectFileFormOfSize(bytes.size());
    // This test also keeps the reads below in bounds: a record of a known size has room for all
    // 100 slots of its form.
    if (form == ProjectFileForm::Unknown)
        RaiseMyException("Read Failed");
    const SlotLayout &l = form == ProjectFileForm::Current ? kCurrentLayout : kOldLayout;
    ProjectDocsType docs;
    docs.NumDocs = qFromLittleEndian<qint16>(bytes.constData());
    if (docs.NumDocs < 0 || docs.NumDocs > kMaxProjectDocs)
        RaiseMyException("Read Failed");
    for (int i = 0; i < docs.NumDocs; ++i) {
        ProjectDocRec &d = docs.Doc[std::size_t(i)];
        const SlotReader r(bytes, kCountSize + i * l.slotSize);
        d.DocName = r.string(0, l.nameCapacity);
        d.DocType = r.type(l.type);
        d.DocFolder = r.string(l.folder, l.nameCapacity);
        d.WindowRect = r.rect(l.rect);
        d.WindowScroll = r.point(l.scroll);
        d.WindowState = r.byte(l.state);
        d.SecondWindowRect = r.rect(l.secondRect);
        d.SecondWindowScroll = r.point(l.secondScroll);
        d.SecondWindowState = r.byte(l.secondState);
    }
    return docs;
}

std::string ProjectSlotFileName(const std::string &docName, bool &readOnly)
{
    // The first mark counts: "Shop.DFD[READONLY]" gives "Shop.DFD" and true.
    const std::size_t mark = docName.find(kReadOnlyMark);
    readOnly = mark != std::string::npos;
    return readOnly ? docName.substr(0, mark) : docName;
}
