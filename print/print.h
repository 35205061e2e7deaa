// Printing the picture: the printer panel, the page setup and the Print
// command.
#pragma once

namespace kalido {

// Opens or closes the printer panel.
// TODO: printing is still to come: does nothing yet.
void ToglPrMenu();
// The page-setup requester.
// TODO: printing is still to come: does nothing yet.
void PageSetup();
// Prints the picture on the chosen printer.
// TODO: printing is still to come: does nothing yet.
void Print();

}  // namespace kalido
