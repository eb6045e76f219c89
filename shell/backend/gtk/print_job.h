#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/backend/gtk/print_spool.h"

namespace velmo::shell::gtk {

// Prints the page a web view shows on `printer`, with the settings and page
// setup the user chose in the print dialog; nothing here waits for the
// printer. WebKit writes the pages through a print operation of our own,
// which ends the page's printing when the pages are written, so the page
// renders and runs on. A printer that is not a file gets the written pages
// afterwards through a print job of its own, from a file of `spool`; once
// the spool is gone (with the backend), a print still being written is not
// sent. The other arguments are not kept.
void print_page(WebKitWebView* view, GtkPrinter* printer, GtkPrintSettings* settings, GtkPageSetup* setup,
                std::weak_ptr<PrintSpool> spool);

}  // namespace velmo::shell::gtk
