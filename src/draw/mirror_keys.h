// Typing and deleting under the mirror: the main loop's character and
// deletion keys, each also done at the images of the cursor's cell.
#pragma once

// Types a character at the cursor, as TypeChar does without a mirror; under
// one it puts the character, mirrored, at the images of that cell too. In
// insert mode each image's stretch makes room, as Del closes it up: under a
// left-right mirror the cursor's half moves away from the cursor up to the
// axis (the cell there is lost), the other half the mirrored way.
void TypeMirrored(int character);

// Del at the cursor, as DeleteChar(79, ClearColor) without a mirror. Under a
// left-right mirror each half of the row is a stretch of its own: the cells
// from the cursor to the end of its half close up (the last one becomes a
// blank in ClearColor), and at the image the same happens the mirrored way,
// so nothing crosses the axis. Under an up-down mirror the image row loses
// the same cell.
void DeleteMirrored();
