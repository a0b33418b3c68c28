#pragma once

class BinaryStream;
class TDictDoc;

// The class members' records (TDDEntry::Member) after the template texts: the mark
// "QVMEMBERS", a 32-bit big-endian format number (1) and count, then each record's entry ID, its
// text's length and the text (FormatMemberRecord). Nothing is written when there is no record, so a
// dictionary without class members keeps its bytes. A reader that stops after the template texts
// (earlier versions of the program) never sees the block.

void WriteMemberRecords(const TDictDoc &document, BinaryStream &stream);
// Takes the records the stream holds after the template texts, dropping those the document held
// before. What cannot be a block of records (other bytes, a damaged count or length) is passed
// over: every record can be made again from the members' details.
void ReadMemberRecords(TDictDoc &document, BinaryStream &stream);
