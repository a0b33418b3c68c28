#pragma once

#include "platform/FilePath.h"

#include "runtime/records/QvTypes.h"

#include <QImage>

#include <functional>
#include <string>

// Pictures of organizers (images, transitions, backgrounds), read once per path and file time: a
// transition draws five steps 100 ms apart and must not read its two files at each of them.
// A missing or unreadable file gives the notice picture of the picture loader.
QImage OrganizerPicture(const platform::FilePath &path);
// How many times a picture file was actually read (for tests and benchmarks).
long OrganizerPictureReads();
void ClearOrganizerPictures();

// One step (1 to 5) of an image transition (1 to 8) from `previous` to `current` on a W by H
// picture: each step uncovers or slides in a sixth more of the new picture; the framed
// transitions draw a frame in `frameColor` along the new picture's edges.
QImage OrganizerTransitionStep(const QImage &previous, const QImage &current, int W, int H, int transition, int step,
                               bool scale, bool whiteTransparent, SystemColor frameColor);

// What a video organizer shows for its file: "Video: " and the file's name, "Unsupported Video
// Format: " and the name (the extension compared as it stands), or "Video File Not Found".
std::string VideoNotice(const platform::FilePath &path);

// Asks for one more drawing of the screen 100 ms from now (transitions, toolbar flashes).
// Tests replace what is done with SetOrganizerRefreshHandler; by default the screen window of
// the document being drawn redraws its view.
void RequestOrganizerRefresh();
void SetOrganizerRefreshHandler(std::function<void()> handler);
