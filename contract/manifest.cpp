/*
 * Defines the name tables that MakeEntries walks to list the modules, pictures, thumbnails and
 * comment images. The tables run in parallel: one index picks a module and its comment, or a
 * picture, its thumbnail and its comment, so a row added, removed or moved in one table needs the
 * same change in its partners and in the header's counts. A table with fewer names than its count
 * still compiles, but ends in null pointers, which cannot be turned into entry names. Each doubled
 * backslash is one backslash in the name.
 */
#include "contract/manifest.h"

// The ".mo3" entries hold modules of other formats; the player recognises them by content.
const char* const ModulePaths[ModuleCount] = {
    "music\\sorcerer.mo3", "music\\goinmarch.mo3", "music\\fridge.mo3", "music\\journey.mo3",
    "music\\monlapin.mo3", "music\\giirm.mo3",     "music\\cancan.it",
};

// Same order as ModulePaths: index 4 pairs monlapin.mo3 with cmntlapin.tga.
const char* const ModuleCommentNames[ModuleCount] = {
    "cmntsorcerer.tga", "cmntmarch.tga", "cmntfridge.tga", "cmntjourney.tga",
    "cmntlapin.tga",    "cmntgiirm.tga", "cmntcancan.tga",
};

const char* const PictureNames[PictureCount] = {
    "pictures\\Fractalis - Mandelbrot Dawn.tga", "pictures\\Fractalis - Julia Lagoon.tga",
    "pictures\\Raylight - Chrome Spheres.tga",   "pictures\\Raylight - Marble Hall.tga",
    "pictures\\Plasmodium - Neon Plasma.tga",    "pictures\\Plasmodium - Copper Bars.tga",
    "pictures\\Ridgeline - Alpine Dusk.tga",     "pictures\\Ridgeline - Desert Mesa.tga",
    "pictures\\Fractalis - Burning Ship.tga",    "pictures\\Noisewave - Aurora.tga",
    "pictures\\Noisewave - Marble Swirl.tga",    "pictures\\Pixel Monk - Starfield.tga",
    "pictures\\Pixel Monk - Tunnel.tga",         "pictures\\Raylight - Infinite Columns.tga",
    "pictures\\Ridgeline - Island Morning.tga",  "pictures\\Plasmodium - Voronoi Glass.tga",
};

// Row i must belong to PictureNames[i], since MakeEntries lists the two side by side; index 8 is
// Burning Ship in both.
const char* const ThumbnailNames[PictureCount] = {
    "tn_Fractalis - Mandelbrot Dawn.tga", "tn_Fractalis - Julia Lagoon.tga",
    "tn_Raylight - Chrome Spheres.tga",   "tn_Raylight - Marble Hall.tga",
    "tn_Plasmodium - Neon Plasma.tga",    "tn_Plasmodium - Copper Bars.tga",
    "tn_Ridgeline - Alpine Dusk.tga",     "tn_Ridgeline - Desert Mesa.tga",
    "tn_Fractalis - Burning Ship.tga",    "tn_Noisewave - Aurora.tga",
    "tn_Noisewave - Marble Swirl.tga",    "tn_Pixel Monk - Starfield.tga",
    "tn_Pixel Monk - Tunnel.tga",         "tn_Raylight - Infinite Columns.tga",
    "tn_Ridgeline - Island Morning.tga",  "tn_Plasmodium - Voronoi Glass.tga",
};

const char* const PictureCommentNames[PictureCount] = {
    "cmntmandel.tga", "cmntjulia.tga",   "cmntspheres.tga", "cmnthall.tga",
    "cmntplasma.tga", "cmntbars.tga",    "cmntalpine.tga",  "cmntmesa.tga",
    "cmntship.tga",   "cmntaurora.tga",  "cmntswirl.tga",   "cmntstars.tga",
    "cmnttunnel.tga", "cmntcolumns.tga", "cmntisland.tga",  "cmntvoronoi.tga",
};

// Inserting a name anywhere but at the end shifts the ones after it to other control ids.
const char* const InterfaceCommentNames[InterfaceCommentCount] = {
    "cmntabout.tga", "cmntpix.tga",  "cmntmusic.tga", "cmntinfo.tga", "cmnthelp.tga",
    "cmntexit.tga",  "cmntback.tga", "cmntdown.tga",  "cmntup.tga",
};
