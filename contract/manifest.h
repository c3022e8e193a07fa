// The pack's contents: which modules, pictures, thumbnails and comment images exist, under
// which entry names, in which order. Separators inside names are backslashes, as stored.
#pragma once

inline constexpr int ModuleCount = 7;
inline constexpr int PictureCount = 16;
inline constexpr int InterfaceCommentCount = 9;

// Pack archive: entries 0 to 5 end in ".mo3", entry 6 in ".it".
extern const char* const ModulePaths[ModuleCount];
// Interface archive: the comment image of each module.
extern const char* const ModuleCommentNames[ModuleCount];
// Pack archive: "pictures\<artist> - <title>.tga".
extern const char* const PictureNames[PictureCount];
// Interface archive: "tn_" and the picture's base name.
extern const char* const ThumbnailNames[PictureCount];
// Interface archive: the comment image of each picture.
extern const char* const PictureCommentNames[PictureCount];
// Interface archive: the comment of each interface control, indexed by control id.
extern const char* const InterfaceCommentNames[InterfaceCommentCount];
