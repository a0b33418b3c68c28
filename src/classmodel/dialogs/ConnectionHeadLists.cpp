#include "classmodel/dialogs/ConnectionHeadLists.h"

#include "shapes/lines/TLine.h"

#include <array>

namespace {

constexpr std::int16_t kGrey = kStyleWideGray;
constexpr std::int16_t kDotted = kStyleDash;
constexpr std::int16_t kPlain = kStylePlain;

constexpr std::array kShlaerChen{
    HeadChoice{"-----", "-----", 1, 0},
    HeadChoice{"<----", "---->", 2, 0},
    HeadChoice{"<<---", "--->>", 3, 0},
};

constexpr std::array kCoadYourdon{
    HeadChoice{"-----", "-----", 1, 0},
    HeadChoice{"<----", "---->", 2, 0},
    HeadChoice{"<====", "====>", 2, kGrey},
};

constexpr std::array kOMT{
    HeadChoice{"-----", "-----", 1, 0},  HeadChoice{"<----", "---->", 2, 0},  HeadChoice{"o----", "----o", 9, 0},
    HeadChoice{"*----", "----*", 10, 0}, HeadChoice{"<>---", "---<>", 11, 0}, HeadChoice{"o<>--", "--<>o", 12, 0},
    HeadChoice{"*<>--", "--<>*", 13, 0},
};

constexpr std::array kInfoEngineering{
    HeadChoice{"-----", "-----", 1, 0}, HeadChoice{"|o---", "---o|", 4, 0}, HeadChoice{"||---", "---||", 5, 0},
    HeadChoice{">o---", "---o<", 6, 0}, HeadChoice{">|---", "---|<", 7, 0}, HeadChoice{"+----", "----+", 8, 0},
    HeadChoice{"<----", "---->", 2, 0},
};

constexpr std::array kFusion{
    HeadChoice{"-----", "-----", 1, 0},
    HeadChoice{"[]---", "---[]", 21, 0},
};

constexpr std::array kEveryHead{
    HeadChoice{"-----", "-----", 1, 0},  HeadChoice{"<----", "---->", 2, 0},  HeadChoice{"<<---", "--->>", 3, 0},
    HeadChoice{"|o---", "---|o", 4, 0},  HeadChoice{"||---", "---||", 5, 0},  HeadChoice{">o---", "---o<", 6, 0},
    HeadChoice{">|---", "---|<", 7, 0},  HeadChoice{"+----", "----+", 8, 0},  HeadChoice{"<>---", "---<>", 9, 0},
    HeadChoice{"o<>--", "--<>o", 10, 0}, HeadChoice{"*<>--", "--<>*", 11, 0}, HeadChoice{"[]---", "---[]", 12, 0},
};

constexpr std::array kBooch{
    RelationshipChoice{"Association", 1, kPlain, 0},    RelationshipChoice{"Inheritance", 2, kPlain, 0},
    RelationshipChoice{"Using", 9, kPlain, 0},          RelationshipChoice{"Has", 10, kPlain, 0},
    RelationshipChoice{"Instantiation", 2, kDotted, 0}, RelationshipChoice{"Metaclass", 2, kGrey, 0},
    RelationshipChoice{"By Value", 14, kPlain, 0},      RelationshipChoice{"By Reference", 16, kPlain, 0},
};

constexpr std::array<const char *, 4> kBoochExport{"Public", "Protected", "Private", "Implementation"};
constexpr std::array<const char *, 4> kBoochProperty{"Undefined", "Static", "Virtual", "Friend"};

constexpr std::array kJacobsonLeft{
    RelationshipChoice{"-----------", 1, 0, 1},
    RelationshipChoice{"<---------", 2, 0, 1},
    RelationshipChoice{"<- - - - -", 2, kDotted, 1},
    RelationshipChoice{"Attribute", 2, kPlain, 6},
};
constexpr std::array kJacobsonRight{
    RelationshipChoice{"-----------", 1, 0, 1},
    RelationshipChoice{"---------->", 2, 0, 1},
    RelationshipChoice{" - - - - ->", 2, kDotted, 1},
    RelationshipChoice{"Attribute", 2, kPlain, 6},
};

constexpr std::array kConnectionHeadListsUML{
    RelationshipChoice{"Association", 1, 0, 0},
    RelationshipChoice{"Generalization", 23, 0, 0},
    RelationshipChoice{"Aggregation-Reference", 11, 0, 0},
    RelationshipChoice{"Aggregation-Value", 24, 0, 0},
    RelationshipChoice{"Dependency", 25, kDotted, 0},
    RelationshipChoice{"Realization", 23, kDotted, 0},
    RelationshipChoice{"Navigation", 25, 0, 0},
    RelationshipChoice{"Dependency Socket", 27, 0, 0},
};

constexpr std::array<const char *, 5> kUMLExport{"Undefined", "Public", "Protected", "Private", "Implementation"};
constexpr std::array<const char *, 4> kUMLProperty{"Undefined", "Static", "Virtual", "Friend"};

constexpr std::array kAda{
    RelationshipChoice{"Generalization (Ada Generic/Instantiation)", 23, kPlain, 0},
    RelationshipChoice{"Aggregation-By Reference (Ada Parent/Child)", 11, kPlain, 0},
    RelationshipChoice{"Aggregation-By Value (Ada Parent/Nested)", 24, kPlain, 0},
    RelationshipChoice{"Dependency (Ada With)", 25, kDotted, 0},
};

template <class List>
int rowOfHead(const List &list, std::int16_t head)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].Head == head)
            return static_cast<int>(i);
    return -1;
}

} // namespace

int CodeRow(std::int16_t code, std::int16_t first, std::size_t count)
{
    const int row = code - first;
    return row >= 0 && static_cast<std::size_t>(row) < count ? row : -1;
}

std::span<const HeadChoice> GenericHeadChoices(std::int16_t method)
{
    switch (method) {
    case 1:
    case 6:
        return kShlaerChen;
    case 2:
        return kCoadYourdon;
    case 4:
        return kOMT;
    case 7:
        return kInfoEngineering;
    case 11:
        return kFusion;
    default:
        return kEveryHead;
    }
}

int GenericHeadRow(std::int16_t method, std::int16_t head, std::int16_t style)
{
    switch (method) {
    case 2:
        if (head == 2)
            return style == kGrey ? 2 : 1;
        return 0;
    case 4:
    case 7:
    case 11: {
        const int row = rowOfHead(GenericHeadChoices(method), head);
        return row < 0 ? 0 : row;
    }
    default:
        // Item n stands for head n.
        return CodeRow(head, 1, GenericHeadChoices(method).size());
    }
}

std::int16_t GenericLineStyle(std::int16_t method, int leftRow, int rightRow, std::int16_t oldStyle)
{
    if (method != 2)
        return oldStyle;
    const auto choices = GenericHeadChoices(method);
    auto grey = [&choices](int row) {
        return row >= 0 && static_cast<std::size_t>(row) < choices.size() && choices[row].Style == kGrey;
    };
    return grey(leftRow) || grey(rightRow) ? kGrey : kPlain;
}

std::span<const RelationshipChoice> BoochRelationships()
{
    return kBooch;
}

int BoochRelationshipRow(std::int16_t head, std::int16_t style)
{
    switch (head) {
    case 2:
        return style == kDotted ? 4 : style == kGrey ? 5 : 1;
    case 9:
        return 2;
    case 10:
        return 3;
    case 14:
        return 6;
    case 16:
        return 7;
    default:
        return 0;
    }
}

std::span<const char *const> BoochExportControls()
{
    return kBoochExport;
}

std::span<const char *const> BoochProperties()
{
    return kBoochProperty;
}

std::span<const RelationshipChoice> JacobsonLeftChoices()
{
    return kJacobsonLeft;
}

std::span<const RelationshipChoice> JacobsonRightChoices()
{
    return kJacobsonRight;
}

int JacobsonRow(std::int16_t head, std::int16_t style, std::int16_t property)
{
    if (property == 6)
        return 3;
    if (head == 1)
        return 0;
    if (head == 2)
        return style == kDotted ? 2 : 1;
    return 2;
}

std::span<const RelationshipChoice> UMLRelationships()
{
    return kConnectionHeadListsUML;
}

int UMLRelationshipRow(std::int16_t head, std::int16_t style)
{
    switch (head) {
    case 23:
        return style == kDotted ? 5 : 1;
    case 25:
        return style == kDotted ? 4 : 6;
    case 11:
        return 2;
    case 24:
        return 3;
    case 27:
        return 7;
    default:
        return 0;
    }
}

std::span<const char *const> UMLExportControls()
{
    return kUMLExport;
}

std::span<const char *const> UMLProperties()
{
    return kUMLProperty;
}

std::span<const RelationshipChoice> AdaRelationships()
{
    return kAda;
}

int AdaRelationshipRow(std::int16_t head)
{
    switch (head) {
    case 23:
        return 0;
    case 11:
        return 1;
    case 24:
        return 2;
    default:
        return 3;
    }
}
