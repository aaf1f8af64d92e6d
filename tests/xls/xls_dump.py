#!/usr/bin/python3
"""Reads an .xls file with xlrd and prints what the tests check as JSON."""
import json
import sys

import xlrd


def cell_json(book, sheet, row, col):
    cell = sheet.cell(row, col)
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    fmt = book.format_map.get(xf.format_key)
    out = {
        "row": row,
        "col": col,
        "type": {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
                 xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_EMPTY: "empty",
                 xlrd.XL_CELL_BLANK: "blank"}.get(cell.ctype, str(cell.ctype)),
        "value": cell.value,
        "xf": cell.xf_index,
        "font": font.name,
        "bold": bool(font.bold),
        "weight": font.weight,
        "wrap": bool(xf.alignment.text_wrapped),
        "format": fmt.format_str if fmt else "",
        "formatKey": xf.format_key,
    }
    if cell.ctype == xlrd.XL_CELL_DATE:
        out["date"] = list(xlrd.xldate_as_tuple(cell.value, book.datemode))
    return out


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True, ragged_rows=True)
    sheets = []
    for sheet in book.sheets():
        cells = []
        for row in range(sheet.nrows):
            for col in range(sheet.row_len(row)):
                if sheet.cell_type(row, col) not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    cells.append(cell_json(book, sheet, row, col))
        sheets.append({
            "name": sheet.name,
            "nrows": sheet.nrows,
            "ncols": sheet.ncols,
            "cells": cells,
            "colWidths": {str(c): info.width for c, info in sheet.colinfo_map.items()},
            "rowHeights": {str(r): {"height": info.height,
                                    "default": bool(info.has_default_height),
                                    "mismatch": bool(info.height_mismatch)}
                           for r, info in sheet.rowinfo_map.items()},
        })
    json.dump({"datemode": book.datemode, "codepage": book.codepage,
               "sheets": sheets}, sys.stdout, ensure_ascii=False)


main()
