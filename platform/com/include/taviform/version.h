/* The release of the headers a program is compiled against; taviform_version() (automation.h)
 * gives the release of the library it runs with. A program built against MAJOR.x runs with any
 * library MAJOR.y, y >= x: libtaviplatform.so.MAJOR keeps its functions and the layouts. */
#ifndef TAVIFORM_VERSION_H
#define TAVIFORM_VERSION_H

#define TAVIFORM_VERSION_MAJOR 2
#define TAVIFORM_VERSION_MINOR 0
#define TAVIFORM_VERSION_PATCH 0
#define TAVIFORM_VERSION "2.0.0"

#endif
