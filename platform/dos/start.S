/* The program's start on DOS: DOS enters here with CS:IP and SS:SP from the MZ header, and DS
   and ES at the PSP. The code segment comes first; the data segment (data, bss, heap, stack:
   64 KiB) follows it at __code_paragraphs. The compiler's -m16 code keeps its addresses in the
   32-bit registers, so their upper halves are cleared before any of it runs. */
	.code16
	.section .start, "ax"
	.globl _start
_start:
	mov	%es, %bx			/* the PSP */
	mov	%cs, %ax
	add	$__code_paragraphs, %ax
	mov	%ax, %ds
	mov	%ax, %es
	cli
	mov	%ax, %ss
	mov	$__stack_top, %esp
	sti
	xor	%eax, %eax
	xor	%ebp, %ebp

	/* bss cleared: C++ counts on zeroed statics. */
	cld
	mov	$__bss_start, %di
	mov	$__bss_end, %cx
	sub	%di, %cx
	xor	%al, %al
	rep stosb
	mov	%bx, DosPspSegment

	/* The program keeps only its own segments; the rest of memory is left to DOS, which
	   gives blocks of it out again (the line table's). */
	push	%es
	mov	%bx, %es
	mov	%cs, %bx
	sub	DosPspSegment, %bx
	add	$(__code_paragraphs + 0x1000), %bx
	mov	$0x4A, %ah
	int	$0x21
	pop	%es

	/* The heap: from the end of bss to the bottom of the stack. The program's functions take
	   their first three arguments in EAX, EDX and ECX (-mregparm=3). */
	mov	$__bss_end, %eax
	mov	$__heap_size, %edx
	calll	RuntimeHeapStart

	mov	$__init_array_start, %esi
1:	cmp	$__init_array_end, %esi
	jae	2f
	calll	*(%esi)
	add	$4, %esi
	jmp	1b
2:
	xor	%eax, %eax			/* argc */
	xor	%edx, %edx			/* argv */
	calll	main
	mov	$0x4C, %ah
	int	$0x21

	.bss
	.globl	DosPspSegment
	.balign	2
DosPspSegment:
	.skip	2
