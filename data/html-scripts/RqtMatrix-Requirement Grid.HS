%%Description"The requirement matrix as it is shown (its view, query and sort order) as a table, each requirement linked to its definition below."
%%NoImages
%%Comment"A sample script: copy it under another name before changing it, so that a new installation does not overwrite your work."
<html>
<head>
<meta charset="windows-1252">
<title>%%ReportName</title>
</head>
<body>
<h1>%%ReportName</h1>
<p>View %%RqtMatrixView, query %%RqtMatrixQuery: %%RqtMatrixRowCount requirements.</p>
<table border="1" cellpadding="3">
<tr><th>Requirement</th>%%BeginEachRqtMatrixColumn<th>%%RqtMatrixColumnName</th>%%EndEach</tr>
%%BeginEachRqtMatrixRow
<tr><td><a href="#%%RqtAnchor">%%RqtName</a></td>%%BeginEachRqtMatrixColumn<td>%%RqtMatrixCell</td>%%EndEach</tr>
%%EndEach
</table>
<h2>Definitions</h2>
%%BeginEachRqtEntry
<h3><a name="%%RqtAnchor">%%RqtName</a></h3>
<p>%%RqtDefinition</p>
<p>Parents: %%RqtParent</p>
<p>Children: %%RqtChild</p>
%%EndEach
</body>
</html>
