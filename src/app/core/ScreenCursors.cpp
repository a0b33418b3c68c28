#include "app/core/ScreenCursors.h"

#include <QPixmap>
#include <map>

namespace {

struct CursorEntry {
    int number;
    const char *resource;
};

constexpr CursorEntry kCursors[] = {
    {1, "caption2"},     {2, "module2"},      {3, "stub2"},        {4, "connection2"},  {5, "couple2"},
    {7, "symbol2"},      {9, "process2"},     {10, "store2"},      {11, "external2"},   {12, "flow2"},
    {13, "entity2"},     {14, "relation2"},   {15, "subdiagram2"}, {16, "connection2"}, {17, "structure2"},
    {18, "state2"},      {19, "connection2"}, {20, "cbar2"},       {21, "path2"},       {22, "field2"},
    {24, "button2"},     {25, "menu2"},       {27, "browse3"},     {28, "table2"},      {29, "task2"},
    {30, "connection2"}, {31, "object2"},     {32, "connection2"}, {33, "device2"},     {34, "processor2"},
    {35, "isr2"},        {36, "resource2"},   {37, "plus2"},       {38, "shape2"},
};

// Each cursor is made the first time a view asks for it: decoding all of them cost the start about
// a tenth of its time, and most sessions use a few tools. A missing picture gives the arrow.
std::map<int, QCursor> &loaded()
{
    static std::map<int, QCursor> cursors;
    return cursors;
}

} // namespace

const char *CursorResourceName(int toolNumber)
{
    for (const CursorEntry &entry : kCursors) {
        if (entry.number == toolNumber)
            return entry.resource;
    }
    return "";
}

// The cursor pictures are a resource of this library: linked statically, it is registered by
// hand before the first look-up.
static void initCursorResources()
{
    Q_INIT_RESOURCE(cursors);
}

static void registerCursorResources()
{
    static const bool registered = (initCursorResources(), true);
    (void)registered;
}

void LoadScreenCursors()
{
    registerCursorResources();
    loaded().clear();
}

QCursor CursorForTool(int toolNumber)
{
    auto it = loaded().find(toolNumber);
    if (it == loaded().end()) {
        const char *resource = CursorResourceName(toolNumber);
        QCursor cursor(Qt::ArrowCursor);
        if (*resource != '\0') {
            registerCursorResources();
            // Cursor images are resources named in lower case. The hot spot is the picture's
            // centre, where each cursor's cross hair meets.
            const QPixmap picture(QStringLiteral(":/cursors/%1.png").arg(QLatin1String(resource)));
            if (!picture.isNull())
                cursor = QCursor(picture);
        }
        it = loaded().emplace(toolNumber, cursor).first;
    }
    return it->second;
}
