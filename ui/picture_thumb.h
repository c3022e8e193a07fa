// One picture of the pack in the gallery: a thumbnail from the interface archive, shown in its
// place on the page, and the full picture from the pack archive, shown over the whole screen
// once the gallery opens it, at the gallery's zoom and shifted by the offsets it pans with.
#pragma once

#include <cstdint>

#include "gfx/texture.h"
#include "ui/control.h"

struct PictureThumb : Control {
  Texture thumbnail;  // from the interface archive
  Texture picture;    // from the pack archive
  bool open = false;  // the full picture is shown instead of the thumbnail
  // The full picture's left and bottom edges relative to the screen centre, in unscaled
  // picture pixels. The gallery pans by writing them.
  int32_t offsetX = 0;
  int32_t offsetY = 0;

  // Loads the thumbnail from the interface archive and the picture from the pack archive,
  // leaves the interface archive selected, and centres the picture.
  PictureThumb(const char* thumbnailFile, const char* pictureFile);

  // Loads the thumbnail from the current archive; the control takes the thumbnail's size.
  void LoadThumbnail(const char* file);
  // Loads the full picture from the current archive.
  void LoadPicture(const char* file);
  // Sets the offsets to minus half the picture's sides, halves truncated: centred.
  void CentrePicture();

  void Refresh() override { dirty = false; }
  // Closed: the thumbnail at (x, y). Open: clears the screen, then draws the full picture
  // `scale` times its size with its bottom-left corner near (400 + scale x offsetX,
  // 300 + scale x offsetY); a scale that puts it beyond any screen position draws nothing.
  void Draw(float scale) override;

  void Open();
  // The offsets stay as they are, so a picture reopens where it was left.
  void Close();
};
