// The named-list tags: lists built item by item, copied, searched, sorted, read back by position,
// filled from and written as data blocks, and walked by BEGINEACHLIST.
#include "runtime/text/CharClasses.h"
#include "runtime/messages/MsgB.h"
#include "runtime/text/NumberConversions.h"
#include "scripting/ScriptInterpreter.h"
#include "scripting/ScriptTags.h"
#include "scripting/TagTable.h"

#include <string>
#include <vector>

namespace {

using F = TagFamily;

// Stands between the items of a data block. Writing and reading both use this constant, so a block
// written by LISTGET can be split again by LISTSET.
const std::string kValueSeparator = "$|~";

// The parameter of a list tag, field by field.
class ListParameter {
public:
    // The whole parameter is taken from the script at once, so it is used up even when the list
    // turns out not to exist. Each later call cuts the next field off the front; handlers must
    // therefore call in the order of the tag's fields, one call per statement.
    explicit ListParameter(ScriptInterpreter &s) : fS(s), fRest(s.TakeTagParameter(true)) {}

    std::string Field()
    {
        std::string field;
        fS.TakeParameter(fRest, field);
        return field;
    }
    // Operator characters go, blanks stay; a variable of the resulting name gives the list's name.
    std::string ListName() { return fS.ValueOrName(StripOperatorChars(Field())); }
    // Unlike Field, which gives the raw text, this evaluates the field. Handlers that must
    // recognise a keyword take Field first and evaluate it later.
    std::string Value() { return fS.DoGetVariable(Field()); }
    std::int32_t Integer() { return SafeAnsiStrToInt(Value()); }

private:
    ScriptInterpreter &fS;
    std::string fRest;
};

// The size test settles unequal lengths and keeps the index valid in both texts. The casts keep
// bytes above 127 from becoming negative where char is signed.
bool equalsNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCaseByte((unsigned char)a[i]) != LowerCaseByte((unsigned char)b[i]))
            return false;
    return true;
}

// "red$|~green" gives two fields. A separator at the end adds an empty last field, and an empty
// block gives one empty field, so the result is never empty.
std::vector<std::string> dataBlockFields(const std::string &block)
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t cut = block.find(kValueSeparator, from);
        if (cut == std::string::npos) {
            fields.push_back(block.substr(from));
            return fields;
        }
        fields.push_back(block.substr(from, cut - from));
        from = cut + kValueSeparator.size();
    }
}

// Accepts the word in any mix of cases, for LISTSET; LISTGET makes its own, exact comparison.
bool isDataBlockWord(const std::string &text)
{
    return equalsNoCase(text, "DATABLOCK");
}

void createList(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const std::string name = p.ListName();
    // An ID of 0 means that no list was made.
    if (s.CreateNameList(name) == 0) {
        // Silently adding to an older list of the name would mix two lists' items.
        CustomMessage = "TOO MANY LISTS" + MessageSeparator + "The script makes more than "
                        + std::to_string(ScriptInterpreter::kMaxNameLists) + " named lists; the list \"" + name
                        + "\" could not be made.";
        LastError = kCustomMessage;
    }
}

void addItem(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const int id = s.GetNameListID(p.ListName());
    std::string item = p.Value();
    // The list is looked up after the value has been evaluated, so no script code runs between
    // finding it and changing it. An unknown list drops the item quietly.
    if (NameListRec *list = s.NameList(id))
        list->List.push_back(std::move(item));
}

void deleteItem(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const int id = s.GetNameListID(p.ListName());
    const std::int32_t item = p.Integer();
    NameListRec *list = s.NameList(id);
    // Items count from 1: in a list of three, 3 erases the last, while 0 and 4 do nothing. Later
    // items move down one place, and the list's ID is not adjusted.
    if (list && item >= 1 && std::size_t(item) <= list->List.size())
        list->List.erase(list->List.begin() + (item - 1));
}

void copyList(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const int source = s.GetNameListID(p.ListName());
    const std::string destinationName = p.ListName();
    // The items are taken before the destination is emptied: a list copied onto itself keeps them.
    std::vector<std::string> items;
    // A source that does not exist leaves the items empty, so the destination ends up empty as
    // well.
    if (const NameListRec *list = s.NameList(source))
        items = list->List;
    // An existing destination is reused and its old items are replaced; otherwise it is made now.
    // If that fails too, the copy is dropped without the message LISTCREATE gives.
    int destination = s.GetNameListID(destinationName);
    if (destination == 0)
        destination = s.CreateNameList(destinationName);
    NameListRec *target = s.NameList(destination);
    if (!target)
        return;
    target->List = std::move(items);
    // The old position means nothing for the new items.
    target->ID = 0;
}

void searchList(ScriptInterpreter &s, const std::string &, std::string &result)
{
    ListParameter p(s);
    const int id = s.GetNameListID(p.ListName());
    const std::string text = p.Value();
    // Set before the lookup, so a missing list and a text not found both answer "0". A hit gives
    // the place of the first equal item, counted from 1; the whole item must match, ignoring case.
    result = "0";
    if (const NameListRec *list = s.NameList(id)) {
        for (std::size_t i = 0; i < list->List.size(); ++i) {
            if (equalsNoCase(list->List[i], text)) {
                result = std::to_string(i + 1);
                return;
            }
        }
    }
}

void countList(ScriptInterpreter &s, const std::string &, std::string &result)
{
    ListParameter p(s);
    const NameListRec *list = s.NameList(s.GetNameListID(p.ListName()));
    // A missing list counts as 0, just like an empty one.
    result = std::to_string(list ? list->List.size() : 0);
}

void getItem(ScriptInterpreter &s, const std::string &, std::string &result)
{
    ListParameter p(s);
    const NameListRec *list = s.NameList(s.GetNameListID(p.ListName()));
    // The field is kept raw here, so that the word DATABLOCK is recognised before anything is
    // evaluated as a variable or expression.
    const std::string which = p.Field();
    // Only the word in capitals asks for the data block; any other text is an ID expression.
    if (which == "DATABLOCK") {
        if (!list)
            return;
        // The separator goes only between items: "a" and "b" give "a$|~b", and a single item gives
        // no separator.
        for (std::size_t i = 0; i < list->List.size(); ++i) {
            if (i > 0)
                result += kValueSeparator;
            result += list->List[i];
        }
        return;
    }
    const std::int32_t item = SafeAnsiStrToInt(s.DoGetVariable(which));
    // A number outside the list, or a missing list, leaves the result as it was passed in.
    if (list && item >= 1 && std::size_t(item) <= list->List.size())
        result = list->List[std::size_t(item - 1)];
}

void setItem(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const int id = s.GetNameListID(p.ListName());
    const std::string which = p.Field();
    if (isDataBlockWord(which)) {
        NameListRec *list = s.NameList(id);
        // The empty block must be caught here: it would split into one empty field and overwrite
        // the first item.
        if (!list || s.fDataBlock.empty())
            return;
        // The list grows to the block's length; items after its last field stay.
        std::vector<std::string> fields = dataBlockFields(s.fDataBlock);
        // With three items and a block of two fields, the first two items are replaced and the
        // third stays; a block of five replaces all three and adds two.
        for (std::size_t j = 0; j < fields.size(); ++j) {
            if (j < list->List.size())
                list->List[j] = std::move(fields[j]);
            else
                list->List.push_back(std::move(fields[j]));
        }
        return;
    }
    const std::int32_t item = SafeAnsiStrToInt(s.DoGetVariable(which));
    std::string text = p.Value();
    NameListRec *list = s.NameList(id);
    // In this form only an existing item can be replaced; a number one past the end does not add
    // an item, unlike the data block form.
    if (list && item >= 1 && std::size_t(item) <= list->List.size())
        list->List[std::size_t(item - 1)] = std::move(text);
}

void clearList(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    // Only the items go; the list itself stays and can be filled again under its name. Its ID
    // returns to 0 because no item is current any more.
    if (NameListRec *list = s.NameList(s.GetNameListID(p.ListName()))) {
        list->List.clear();
        list->ID = 0;
    }
}

void alphabetizeList(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    // Sorts the items in place and leaves the ID as it is, so inside a loop the same number may
    // now stand for another item.
    if (NameListRec *list = s.NameList(s.GetNameListID(p.ListName())))
        AlphabetizeItems(list->List);
}

void listID(ScriptInterpreter &s, const std::string &, std::string &result)
{
    ListParameter p(s);
    const NameListRec *list = s.NameList(s.GetNameListID(p.ListName()));
    // The ID is the number of the current BEGINEACHLIST pass, and 0 once that loop has ended; a
    // missing list also answers 0.
    result = std::to_string(list ? list->ID : 0);
}

void eachListItem(ScriptInterpreter &s, const std::string &, std::string &)
{
    ListParameter p(s);
    const int id = s.GetNameListID(p.ListName());
    s.SkipLineBreak();
    // Without a list there is nothing to walk, so the script moves past the loop's body. This
    // check also guards the lookups below, which use the pointer untested.
    if (!s.NameList(id)) {
        s.SkipToEndEach();
        return;
    }
    // The list is found by number before each pass: the body may make lists, which moves the table,
    // and items it adds are visited too.
    s.RunLoop([&s, id](std::int64_t pass) {
        NameListRec *list = s.NameList(id);
        // The ID is set before the test, so LISTID gives the item's number inside the body. With
        // two items, passes 1 and 2 run and pass 3 ends the loop, leaving the ID at 3.
        list->ID = std::int32_t(pass);
        return std::size_t(pass) <= list->List.size();
    });
    // Clears the number left by the failed last test, so LISTID answers 0 after the loop.
    s.NameList(id)->ID = 0;
}

} // namespace

void RegisterListTags(ScriptTagTable &t)
{
    // The handlers share one signature, so plain functions fit the table; those that give no
    // result leave that argument unnamed. A new list tag needs only its function and a row here.
    const struct {
        const char *keyword;
        TagHandler handler;
    } rows[] = {
        {"LISTCREATE", createList},
        {"LISTADD", addItem},
        {"LISTDELETE", deleteItem},
        {"LISTSEARCH", searchList},
        {"LISTCOUNT", countList},
        {"LISTGET", getItem},
        {"LISTSET", setItem},
        {"LISTCLEAR", clearList},
        {"LISTALPHABETIZE", alphabetizeList},
        {"LISTID", listID},
        {"BEGINEACHLIST", eachListItem},
        {"LISTCOPY", copyList},
    };
    for (const auto &row : rows)
        t.Add(F::NamedLists, row.keyword, row.handler);
}
