#pragma once
// The campaign results (window 50): the heroes kept from the won scenario. Continue goes on with
// the campaign; Save, Main menu and Quit are offered as well.

void campaignResultsOpen();
