%%Description"The dictionary's entries in name order with their composition, definition and where they are used, after an index of their names."
%%NoImages
%%Comment"A sample script: copy it under another name before changing it, so that a new installation does not overwrite your work."
<html>
<head>
<meta charset="windows-1252">
<title>%%ReportName</title>
</head>
<body>
<h1>%%ReportName</h1>
<p>Written %%Date.</p>
%%BeginSelection"UseDD"
%%SV"Count = 0"
<h2>Index</h2>
<p>
%%BeginEachDDEntry
%%SV"Count = Count + 1"
<a href="#%%EntryAnchor">%%EntryName</a>
%%EndEach
</p>
<p>%%GV"Count" entries.</p>
%%BeginEachDDEntry
<h3><a name="%%EntryAnchor">%%EntryName</a></h3>
<p><b>Composition:</b> %%EntryComposition</p>
<p>%%EntryDefinition</p>
<ul>
%%BeginEachEntryRef
<li>%%EntryRefObjectType %%EntryRefTarget (%%EntryRefDocumentTitle)</li>
%%EndEach
</ul>
%%EndEach
%%EndSelection"UseDD"
</body>
</html>
