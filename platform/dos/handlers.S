/* The program's own handlers of the break keys and of DOS's critical errors, and their
   installation. The handlers run with DS anywhere: they find the data segment from CS. */
	.code16
	.text

/* int 23h (Ctrl+C) and int 1Bh (Ctrl+Break): ignored, the run goes on. */
IgnoreBreak:
	iret

/* int 24h: the call that met the error fails (AL=3) and returns its error code, so that a drive
   that is not ready is an error of the program's, not DOS's "Abort, Retry, Fail?". The error
   is kept as the DOS error code it stands for (DI's low byte + 13h: 15h a drive not ready),
   since the failed call itself answers only "failed on int 24h". */
FailCriticalError:
	push	%ds
	push	%ax
	mov	%cs, %ax
	add	$__code_paragraphs, %ax
	mov	%ax, %ds
	mov	%di, %ax
	add	$0x13, %al
	movb	%al, DosCriticalError
	pop	%ax
	pop	%ds
	mov	$3, %al
	iret

/* Saves vector AL's old value at DS:SI (offset, segment) and points it at CS:DX. */
SwapVector:
	push	%es
	push	%bx
	push	%ax
	mov	$0x35, %ah
	int	$0x21
	mov	%bx, (%si)
	mov	%es, 2(%si)
	pop	%ax
	push	%ds
	push	%cs
	pop	%ds
	mov	$0x25, %ah
	int	$0x21
	pop	%ds
	pop	%bx
	pop	%es
	ret

/* Puts vector AL back from DS:SI. */
RestoreVector:
	push	%ds
	mov	(%si), %dx
	mov	2(%si), %ds
	mov	$0x25, %ah
	int	$0x21
	pop	%ds
	ret

	.globl	DosTakeInterrupts
DosTakeInterrupts:
	cmpb	$0, taken
	jne	1f
	pushl	%esi
	mov	$0x23, %al
	mov	$IgnoreBreak, %dx
	mov	$saved, %si
	call	SwapVector
	mov	$0x1B, %al
	mov	$IgnoreBreak, %dx
	mov	$(saved + 4), %si
	call	SwapVector
	mov	$0x24, %al
	mov	$FailCriticalError, %dx
	mov	$(saved + 8), %si
	call	SwapVector
	movb	$1, taken
	popl	%esi
1:	retl

	.globl	DosRestoreInterrupts
DosRestoreInterrupts:
	cmpb	$0, taken
	je	1f
	pushl	%esi
	mov	$0x23, %al
	mov	$saved, %si
	call	RestoreVector
	mov	$0x1B, %al
	mov	$(saved + 4), %si
	call	RestoreVector
	mov	$0x24, %al
	mov	$(saved + 8), %si
	call	RestoreVector
	movb	$0, taken
	popl	%esi
1:	retl

	.bss
	.globl	DosCriticalError
DosCriticalError:
	.skip	1
taken:
	.skip	1
	.balign	4
saved:
	.skip	12
