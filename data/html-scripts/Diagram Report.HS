%%Description"A picture of every diagram of the open documents, each with an image map: a click on a process opens its child diagram, on another object its dictionary entry."
%%NoTextFiles
%%Comment"A sample script: copy it under another name before changing it, so that a new installation does not overwrite your work."
<html>
<head>
<meta charset="windows-1252">
<title>%%ReportName</title>
</head>
<body>
<h1>%%ReportName</h1>
<p>Written %%Date.</p>
<h2>Diagrams</h2>
<ul>
%%BeginEachImage
<li><a href="#%%ImageAnchor">%%ImageTitle</a></li>
%%EndEach
</ul>
%%BeginEachImage
<h2><a name="%%ImageAnchor">%%ImageTitle</a></h2>
<p><img src="%%ImageFile" width="%%ImageWidth" height="%%ImageHeight" alt="%%ImageTitle" usemap="#%%ImageMapName"%%ImageFile""></p>
%%ImageMap"%%ImageFile;Diagram;Dictionary"
%%EndEach
%%BeginSelection"UseDD"
<h2>Dictionary entries</h2>
%%BeginEachDDEntry
<h3><a name="%%EntryAnchor">%%EntryName</a></h3>
<p>%%EntryDefinition</p>
%%EndEach
%%EndSelection"UseDD"
</body>
</html>
