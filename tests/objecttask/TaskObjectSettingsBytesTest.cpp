#include "objecttask/object/OBJSettingsRec.h"
#include "objecttask/task/TaskSettingsRec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace task_object_settings_bytes {

struct StoredByte {
    std::size_t offset;
    std::uint8_t value;
};

void expectBytes(const std::uint8_t *bytes, const std::vector<StoredByte> &expected, const char *kind)
{
    for (const StoredByte &b : expected)
        EXPECT_EQ(bytes[b.offset], b.value) << kind << " offset " << b.offset;
}

// Where each field and the reserved byte stand in the file is fixed by the files already written.
TEST(TaskObjectSettingsBytes, EachKindStoresItsFieldsAndReservedByteWhereItsFilesHaveThem)
{
    TaskSettingsRec task;
    task.TaskHeight = 0x0102;
    task.ResourceHeight = 0x0304;
    task.ErrUnnamedTask = false;
    task.ErrUnnamedObject = false;
    task.Reserved = 0x5A;
    const TaskSettingsBytes taskBytes = TaskSettingsToBytes(task);
    expectBytes(taskBytes.data(), {{0, 1}, {1, 2}, {24, 3}, {25, 4}, {26, 0}, {27, 1}, {48, 0}, {49, 0x5A}}, "task");
    EXPECT_EQ(TaskSettingsFromBytes(taskBytes.data()), task);

    OBJSettingsRec object;
    object.ObjectHeight = 0x0102;
    object.ErrUnattachedConnection = false;
    object.Reserved = 0x5A;
    object.ErrPathWithoutExplosion = false;
    object.ObjectInteractionTop = 0x0304;
    const OBJSettingsBytes objectBytes = OBJSettingsToBytes(object);
    expectBytes(objectBytes.data(), {{0, 1}, {1, 2}, {16, 0}, {17, 0x5A}, {18, 0}, {19, 1}, {42, 3}, {43, 4}},
                "object");
    OBJSettingsRec read;
    ASSERT_TRUE(OBJSettingsFromBytes(objectBytes.data(), kOBJSettingsBytes, read));
    EXPECT_EQ(read, object);
}

TEST(TaskObjectSettingsBytes, EachKindReadsItsSwitchBytesAndOldRecordsByItsOwnRule)
{
    // The task record takes any switch byte other than 0 as on.
    TaskSettingsBytes taskBytes = TaskSettingsToBytes(TaskSettingsRec{});
    taskBytes[26] = 7;
    EXPECT_TRUE(TaskSettingsFromBytes(taskBytes.data()).ErrUnnamedTask);

    // The object record refuses it, and a size of 0, and leaves the record as it was.
    const OBJSettingsRec before{.ObjectHeight = 40};
    OBJSettingsBytes objectBytes = OBJSettingsToBytes(OBJSettingsRec{});
    for (const StoredByte &damage : std::vector<StoredByte>{{12, 2}, {1, 0}}) {
        OBJSettingsBytes damaged = objectBytes;
        damaged[0] = 0;
        damaged[damage.offset] = damage.value;
        OBJSettingsRec read = before;
        EXPECT_FALSE(OBJSettingsFromBytes(damaged.data(), kOBJSettingsBytes, read)) << damage.offset;
        EXPECT_EQ(read, before) << damage.offset;
    }

    // An old object record ends before the display options; a stored top of 0 stands at 5.
    OBJSettingsRec old{.ObjectInteractionTop = 77};
    old.AppendClassToInstance = true;
    OBJSettingsRec written;
    written.AppendClassToInstance = false;
    objectBytes = OBJSettingsToBytes(written);
    ASSERT_TRUE(OBJSettingsFromBytes(objectBytes.data(), kOldOBJSettingsBytes, old));
    EXPECT_TRUE(old.AppendClassToInstance);
    EXPECT_EQ(old.ObjectInteractionTop, 77);
    objectBytes[42] = objectBytes[43] = 0;
    ASSERT_TRUE(OBJSettingsFromBytes(objectBytes.data(), kOBJSettingsBytes, old));
    EXPECT_EQ(old.ObjectInteractionTop, 5);
}

} // namespace task_object_settings_bytes
