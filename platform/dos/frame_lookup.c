/* The unwinder's search for the frame description of a code address, over the program's one
   .eh_frame, record by record. GCC's own (unwind-dw2-fde.c) sorts every registered object's
   descriptions first, for searches in programs with many of them; this one program throws
   seldom, and its 64 KiB of code cannot spare the 5 KiB that the sorting takes. */
#include "tconfig.h"
#include "tsystem.h"
#include "coretypes.h"
#include "tm.h"
#include "libgcc_tm.h"
#include "dwarf2.h"
#include "unwind.h"
#define NO_BASE_OF_ENCODED_VALUE
#include "unwind-pe.h"
#include "unwind-dw2-fde.h"

extern const struct dwarf_fde __eh_frame_start[];

/* The encoding of the code addresses in the descriptions of cie (its "R" augmentation). */
static int
address_encoding (const struct dwarf_cie *cie)
{
  const unsigned char *aug = cie->augmentation;
  const unsigned char *p = aug + strlen ((const char *) aug) + 1;
  _uleb128_t skipped;
  _sleb128_t skipped_signed;
  _Unwind_Ptr dummy;

  if (aug[0] != 'z')
    return DW_EH_PE_absptr;
  p = read_uleb128 (p, &skipped);          /* the code alignment */
  p = read_sleb128 (p, &skipped_signed);   /* the data alignment */
  if (cie->version == 1)                   /* the return address column */
    p++;
  else
    p = read_uleb128 (p, &skipped);
  p = read_uleb128 (p, &skipped);          /* the augmentation's length */
  for (++aug; *aug != 0; ++aug)
    {
      if (*aug == 'R')
        return *p;
      if (*aug == 'P')
        p = read_encoded_value_with_base (*p & 0x7F, 0, p + 1, &dummy);
      else if (*aug == 'L')
        p++;
      else if (*aug != 'S' && *aug != 'B')
        return DW_EH_PE_omit;
    }
  return DW_EH_PE_absptr;
}

const fde *
_Unwind_Find_FDE (void *pc, struct dwarf_eh_bases *bases)
{
  const struct dwarf_cie *cie = 0;
  int encoding = DW_EH_PE_omit;
  const fde *f;

  for (f = __eh_frame_start; f->length != 0; f = next_fde (f))
    {
      _Unwind_Ptr begin, range;
      const unsigned char *p;

      if (f->CIE_delta == 0)  /* a CIE, not a description */
        continue;
      if (get_cie (f) != cie)
        {
          cie = get_cie (f);
          encoding = address_encoding (cie);
        }
      if (encoding == DW_EH_PE_omit)
        continue;
      p = read_encoded_value_with_base (encoding, 0, f->pc_begin, &begin);
      read_encoded_value_with_base (encoding & 0x0F, 0, p, &range);
      if ((_Unwind_Ptr) pc - begin < range)
        {
          bases->tbase = 0;
          bases->dbase = 0;
          bases->func = (void *) begin;
          return f;
        }
    }
  return 0;
}
