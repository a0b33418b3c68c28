#include "scripting/output/ReportOutput.h"

#include "platform/CodePage.h"
#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace {

QString local(const platform::FilePath &path)
{
    return LocalScriptFile(path);
}

// A picture's name is ASCII that this program made (PictureFileName), never a name from a script.
platform::FilePath pictureIn(const platform::FilePath &folder, const std::string &pictureName)
{
    return folder / platform::FilePath::fromRecorded(pictureName);
}

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

const char *kLineBreak = "\r\n";

} // namespace

QString LocalScriptFile(const platform::FilePath &path)
{
    return platform::localPath(path.toQString());
}

std::string PictureFileName(const std::string &title, int imageFormat)
{
    // Counted in the title's characters: a letter beyond Windows-1252 is stored as a reference,
    // and is one character (one "_"), not the reference's digits.
    const QList<uint> characters = platform::fromCp1252(title).toUcs4();
    std::string name;
    for (qsizetype i = 0; i < characters.size() && name.size() < 31; ++i) {
        const uint ch = characters[i];
        name += ch < 0x80 && isAsciiAlnum(char(ch)) ? char(ch) : '_';
    }
    name += imageFormat == 1 ? ".jpg" : imageFormat == 3 ? ".gif" : ".bmp";
    return lowerAscii(name);
}

std::string NewPictureFileName(const std::string &pictureName)
{
    const std::size_t dot = pictureName.rfind('.');
    return (dot == std::string::npos ? pictureName : pictureName.substr(0, dot)) + ".NEW";
}

std::string UniquePictureFileName(const platform::FilePath &folder, const std::string &pictureName)
{
    const std::size_t dot = pictureName.rfind('.');
    const std::string base = dot == std::string::npos ? pictureName : pictureName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : pictureName.substr(dot);
    std::string name = pictureName;
    for (int number = 2; QFileInfo::exists(local(pictureIn(folder, NewPictureFileName(name)))); ++number)
        name = base + std::to_string(number) + extension;
    return name;
}

void KeepPictureFile(const platform::FilePath &folder, const std::string &pictureName)
{
    // Only the picture's own name counts: a name from the script never leaves the folder.
    if (pictureName.empty() || pictureName.find_first_of("/\\") != std::string::npos)
        return;
    const QString from = local(pictureIn(folder, NewPictureFileName(pictureName)));
    if (QFileInfo::exists(from))
        (void)QFile::rename(from, local(pictureIn(folder, pictureName)));
}

void DeleteNewImageFiles(const platform::FilePath &folder)
{
    QDir dir(local(folder));
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.fileName().size() <= 2 || file.isSymLink()
            || platform::FilePath::fromQString(file.fileName()).extension() != ".NEW")
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            continue;
        // A file that will not go may still go under another name.
        const QString other = dir.filePath(QStringLiteral("X%1.txt").arg(QRandomGenerator::global()->bounded(999)));
        if (QFile::rename(file.absoluteFilePath(), other))
            QFile::remove(other);
    }
}

std::string HTMLPageName(const std::string &fileName, const std::string &extension)
{
    // Only the file's own name: a linked file given with folders still gets its page in the
    // report folder.
    const std::size_t separator = fileName.find_last_of("/\\");
    std::string name = separator == std::string::npos ? fileName : fileName.substr(separator + 1);
    name = name.substr(0, 225);
    for (char &c : name)
        if (c == '.')
            c = '_';
    name = lowerAscii(name + extension);
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return name;
}

std::string EntryAnchorHeading(const std::string &name, bool horizontalRule)
{
    std::string heading;
    if (horizontalRule)
        heading = std::string("<HR Width=80% Align=Center>") + kLineBreak;
    heading += "<A NAME=\"" + lowerAscii(name) + "\"></A><BR><H3>" + name + "</H3>";
    return heading;
}

std::string MarkEntryHeadings(const std::string &body, const std::string &prefix, const std::string &suffix,
                              bool horizontalRules)
{
    if (prefix.empty() || suffix.empty())
        return body;
    std::string out;
    out.reserve(body.size() + body.size() / 8);
    std::size_t copied = 0, pos = 0;
    // The next prefix and suffix are remembered until the position passes them, so every
    // character of the body is searched a bounded number of times.
    std::size_t p = body.find(prefix), s = std::string::npos;
    while (p != std::string::npos) {
        if (p < pos)
            p = body.find(prefix, pos);
        if (p == std::string::npos)
            break;
        // The suffix is looked for after the whole prefix: a marker whose prefix and suffix are
        // the same text (or overlap) would otherwise enclose a name of negative length.
        const std::size_t nameStart = p + prefix.size();
        if (s == std::string::npos || s < nameStart)
            s = body.find(suffix, nameStart);
        if (s == std::string::npos)
            break;
        if (s - p < 150) {
            out.append(body, copied, p - copied);
            out += EntryAnchorHeading(body.substr(nameStart, s - nameStart), horizontalRules);
            copied = pos = s + suffix.size();
        } else {
            pos = p + 1;
        }
    }
    out.append(body, copied, std::string::npos);
    return out;
}

bool ReportImageList::Add(const ImageListRec &image)
{
    if (fImages.size() >= kMaxImages) {
        LastError = 2623;
        return false;
    }
    fImages.push_back(image);
    return true;
}

const ImageListRec *ReportImageList::Find(const std::string &document, std::int16_t dgmID) const
{
    for (const ImageListRec &image : fImages)
        if (image.Document == document && image.DgmID == dgmID)
            return &image;
    return nullptr;
}

int ReportImageList::FindIndex(const std::string &document, std::int16_t dgmID) const
{
    const std::string wanted = lowerAscii(document);
    for (std::size_t i = 0; i < fImages.size(); ++i)
        if (fImages[i].DgmID == dgmID && lowerAscii(fImages[i].Document) == wanted)
            return int(i + 1);
    return 0;
}

const ImageListRec *ReportImageList::FindByName(const std::string &imageName) const
{
    for (const ImageListRec &image : fImages)
        if (image.ImageName == imageName)
            return &image;
    return nullptr;
}

std::string TRelocateableAnchors::key(const std::string &name) const
{
    return fCaseSensitive ? name : lowerAscii(name);
}

void TRelocateableAnchors::AddAnchor(const std::string &anchorName)
{
    const std::string name = anchorName.substr(0, 200);
    if (fAnchorIndex.emplace(key(name), fAnchorNames.size()).second)
        fAnchorNames.push_back(name);
}

void TRelocateableAnchors::AddFileName(const platform::FilePath &file)
{
    const platform::FilePath fileName = file.fileName();
    if (!fFileSet.insert(fileName).second)
        return;
    fFileNames.push_back(fileName);
    // The reference is report text: a letter of the name beyond Windows-1252 is its reference there,
    // which the browser reads as the letter of the file's real name.
    const std::string ownName = fileName.inMessage();
    while (fUniqueAnchorNames.size() < fAnchorNames.size()) {
        const std::string base = (ownName + "#" + fAnchorNames[fUniqueAnchorNames.size()]).substr(0, 198);
        std::string unique = base;
        for (int number = 1; fUniqueSet.count(unique); ++number)
            unique = base + std::to_string(number);
        fUniqueSet.emplace(unique, true);
        fUniqueAnchorNames.push_back(unique);
    }
}

bool TRelocateableAnchors::Substitute(std::string &text) const
{
    // Only anchors that belong to a file are moved; the exact names find them. The map is made
    // once for all files (again only when anchors were added since).
    if (fByName.empty() || fByNameAnchors != fAnchorNames.size() || fByNameUnique != fUniqueAnchorNames.size()) {
        fByName.clear();
        fLongest = 0;
        for (std::size_t i = 0; i < fUniqueAnchorNames.size(); ++i) {
            fByName.emplace(fAnchorNames[i], i);
            fLongest = std::max(fLongest, fAnchorNames[i].size());
        }
        fByNameAnchors = fAnchorNames.size();
        fByNameUnique = fUniqueAnchorNames.size();
    }
    const auto &byName = fByName;
    const std::size_t longest = fLongest;
    if (byName.empty())
        return false;
    std::string out;
    bool changed = false;
    std::size_t copied = 0;
    for (std::size_t at = text.find("\"#"); at != std::string::npos; at = text.find("\"#", at + 1)) {
        const std::size_t start = at + 2;
        // A name ends where a character that is not a letter or digit follows it; of the names
        // that fit, the first recorded one counts.
        std::size_t best = std::string::npos, bestEnd = 0;
        for (std::size_t end = start; end <= text.size() && end - start <= longest; ++end) {
            if (end < text.size() && isAsciiAlnum(text[end]))
                continue;
            const auto hit = byName.find(text.substr(start, end - start));
            if (hit != byName.end() && hit->second < best) {
                best = hit->second;
                bestEnd = end;
            }
        }
        if (best == std::string::npos)
            continue;
        if (!changed)
            out.reserve(text.size() + text.size() / 8);
        changed = true;
        out.append(text, copied, start - 1 - copied);
        out += fUniqueAnchorNames[best];
        copied = bestEnd;
        at = bestEnd - 1;
    }
    if (!changed)
        return false;
    out.append(text, copied, std::string::npos);
    text = std::move(out);
    return true;
}

bool TRelocateableAnchors::SubstituteUniqueAnchorNames(const platform::FilePath &folder) const
{
    bool written = true;
    for (const platform::FilePath &fileName : fFileNames) {
        const QString path = local(folder / fileName);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        std::string text = in.readAll().toStdString();
        in.close();
        if (!Substitute(text))
            continue;
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.data(), qint64(text.size())) != qint64(text.size())
            || !out.commit())
            written = false;
    }
    return written;
}
